// The start screen's answer to the ad SDK's "initialised" notification: the analytics check
// and the enabling of collection when it completes, without holding up the screen's wait.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "engine/services/XmlDocument.h"
#include "game/GameTypes.h"
#include "game/ads/AdIDs.h"
#include "game/ads/NativeAdScene.h"
#include "game/ads/OmbrexAds.h"
#include "kit/ads/AdSdkManager.h"
#include "kit/ads/SimulatedAnalyticsSdk.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/GameTestReset.h"
#include "tests/support/ScriptedSceneSource.h"

namespace {

using nlohmann::json;
using VeyAdSdk::AdIDs;

// Bounds the search in StepUntilTrace, so an entry that never appears ends in -1 instead of an
// endless loop.
constexpr int kMaxFrames = 600;

// A platform SDK that misbehaves: a check that never completes, one that throws, or none.
class BrokenAnalyticsSdk : public AnalyticsSdk {
  public:
    enum class Fault { NeverDone, Throws, NoCheck };
    explicit BrokenAnalyticsSdk(Fault fault) : fault(fault) {}

    std::shared_ptr<const DependencyCheck> CheckDependencies() override {
        // Counted before the fault is acted on, so a check that throws or returns null still shows
        // up as one attempt.
        ++checks;
        if (fault == Fault::Throws)
            throw std::runtime_error("dependency check failed to start");
        if (fault == Fault::NoCheck)
            return nullptr;
        return std::make_shared<Stuck>();
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { this->enabled = enabled; }

    int checks = 0;
    bool enabled = false;

  private:
    // Stays unfinished however often it is polled, and accordingly has no status to report.
    struct Stuck : DependencyCheck {
        bool IsDone() const override { return false; }
        std::optional<AnalyticsSdk::DependencyStatus> Status() const override {
            return std::nullopt;
        }
    };
    Fault fault;
};

class NativeAdSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameTypes();
        FreshProcess();
        // The start screen finds its SDK manager through sdkManagerObject, so the holder is
        // created first. "Next" is empty because the tests only ask whether the screen moved on to
        // it.
        scenes.Add("Start", [](engine::World& w) {
            engine::SceneObject* sdkHolder = w.CreateObject("AdSdk");
            sdkHolder->AddComponent<AdSdkManager>();
            w.CreateObject("StartScreen")->AddComponent<NativeAdScene>()->sdkManagerObject =
                sdkHolder;
        });
        scenes.Add("Next", [](engine::World&) {});
        world.SetSceneSource(&scenes);
        world.SetBuildList({"Start", "Next"});
    }
    // A new run of the program whose local copy has been read.
    void FreshProcess() {
        engine::Settings::ResetForTests();
        engine::test::ResetGameProcessState(prefs.Path());
        AdIDs::ShowBigBannerOnGameStart = "1";
        AdIDs::_bannerAdUnitId = "banner";
        AdIDs::_interstitialOnSelectionId = "inter";
        AdIDs::_VideoOnRewardId = "video";
        // This is the one-second wait that both tests measure from the "Initialized" notification.
        AdIDs::LoadingWaitTimeOnGameStart = "1";
    }
    void TearDown() override {
        engine::TypeRegistry::ResetStatics();
        engine::Settings::ResetForTests();
    }

    // Frames until the first trace entry that has `fields`; the frame it came in, or -1.
    long StepUntilTrace(const json& fields) {
        // Searches the trace from its beginning each time, so an entry written earlier is found
        // without stepping, and several calls can report the same frame. A key the entry lacks
        // reads as null and so does not match a wanted value.
        auto found = [&]() -> std::optional<long> {
            for (const json& entry : engine::Trace::Entries()) {
                bool all = true;
                for (const auto& [key, value] : fields.items())
                    all = all && entry.value(key, json()) == value;
                if (all)
                    return entry["frame"].get<long>();
            }
            return std::nullopt;
        };
        for (int i = 0; i < kMaxFrames && !found(); ++i) engine::test::Step(world);
        // The last look after the loop also covers an entry written by the final step.
        return found().value_or(-1);
    }

    // The world holds a pointer to the scene source, so it is declared after it and destroyed
    // before it.
    engine::test::TempFolder prefs;
    engine::test::ScriptedSceneSource scenes;
    engine::World world;
};

// Both rounds share one world, so FreshProcess clears the trace, log and counters that the frame
// numbers and counts below rely on.
TEST_F(NativeAdSceneTest, CollectionIsEnabledOneFrameAfterTheCheckWhateverItFinds) {
    for (const char* status : {"available", "unavailable_missing"}) {
        SCOPED_TRACE(status);
        FreshProcess();
        // Set after FreshProcess, whose settings reset comes first, and before the scene loads, so
        // the check already sees this status.
        engine::Settings::Override(std::string(SimulatedAnalyticsSdk::kDependencyStatusKey),
                                   status);
        ASSERT_TRUE(world.LoadSceneNow("Start"));

        const long checked = StepUntilTrace({{"kind", "sdk"}, {"call", "analytics_check"}});
        ASSERT_GE(checked, 0);
        // The notification and the rewarded video request must carry the same frame number as the
        // check; only the enabling comes a frame later, which shows that the check's result is not
        // waited for in place.
        EXPECT_EQ(StepUntilTrace({{"kind", "sdk"}, {"call", "Initialized"}}), checked);
        EXPECT_EQ(StepUntilTrace({{"kind", "sdk"}, {"call", "RequestRewardedVideo"}}), checked);
        EXPECT_EQ(
            StepUntilTrace({{"kind", "sdk"}, {"call", "analytics_enable"}, {"enabled", true}}),
            checked + 1);
        EXPECT_TRUE(SimulatedAnalyticsSdk::Installed()->IsCollectionEnabled());
        EXPECT_EQ(SimulatedAnalyticsSdk::Installed()->CheckCount(), 1);
        // The emptiness test guards back(), which is undefined on an empty list. The message is
        // expected for the missing status and must not be the last line for the available one.
        const bool reported =
            !engine::DebugLog::Entries().empty() &&
            engine::DebugLog::Entries().back() ==
                "NativeAdScene: analytics dependencies are unavailable_missing; collection is "
                "enabled all the same";
        EXPECT_EQ(reported, std::string(status) != "available");

        // The configured wait still runs from the notification.
        engine::test::StepSeconds(world, 1.0 - 2 * engine::test::kFrameStep);
        EXPECT_EQ(world.ActiveSceneName(), "Start");
        // The enabling was found one frame after the notification, so the step above ended at one
        // second less one frame; these three frames end at one second plus two, past the wait.
        engine::test::StepSeconds(world, 3 * engine::test::kFrameStep);
        EXPECT_EQ(world.ActiveSceneName(), "Next");
    }
}

TEST_F(NativeAdSceneTest, ABrokenAnalyticsSdkDoesNotHoldUpTheScreen) {
    using Fault = BrokenAnalyticsSdk::Fault;
    // Covers a check that stays unfinished, one that throws when started and one that is null; the
    // screen has to move on after each.
    for (Fault fault : {Fault::NeverDone, Fault::Throws, Fault::NoCheck}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FreshProcess();
        auto owned = std::make_unique<BrokenAnalyticsSdk>(fault);
        // Install takes ownership, so this plain pointer is kept to read the counters and is used
        // only while this SDK remains installed, before the next round's reset.
        BrokenAnalyticsSdk* sdk = owned.get();
        AnalyticsSdk::Install(std::move(owned));
        ASSERT_TRUE(world.LoadSceneNow("Start"));

        const long initialised = StepUntilTrace({{"kind", "sdk"}, {"call", "Initialized"}});
        ASSERT_GE(initialised, 0);
        EXPECT_EQ(sdk->checks, 1);
        // Two frames beyond the configured second leave room for the scene change itself.
        engine::test::StepSeconds(world, 1.0 + 2 * engine::test::kFrameStep);
        EXPECT_EQ(world.ActiveSceneName(), "Next");
        // Without a completed check, collection must stay off: none of the three faults may lead
        // to the enabling call.
        EXPECT_FALSE(sdk->enabled);
    }
}

TEST_F(NativeAdSceneTest, BigBannerSwitchWrittenEmptyIsOffAndTheSdkStarts) {
    // The switch as a local copy gives it: "" is a value, and not "1".
    AdIDs::ShowBigBannerOnGameStart.clear();
    const std::optional<engine::XmlDocument> local = engine::XmlDocument::Parse(
        "<config><IDs xmlURL=\"\" UnityAdID=\"1\" ShowBigBannerOnGameStart=\"\" "
        "_bannerAdUnitId=\"banner\" _BigBannerAdUnitId=\"big\" "
        "_interstitialOnSelectionId=\"inter\" _interstitialOnGpEndId=\"end\" "
        "_interstitialOnExit=\"exit\" _VideoOnRewardId=\"video\" _NativeAdID=\"native\"/>"
        "</config>");
    ASSERT_TRUE(local.has_value());
    std::string url;
    ASSERT_TRUE(VeyAdSdk::OmbrexAds::ReadLocalIDs(local->Root(), url));
    ASSERT_TRUE(world.LoadSceneNow("Start"));

    const long hidden =
        StepUntilTrace({{"kind", "ad"}, {"call", "hideBigBanner"}, {"unit", "big"}});
    ASSERT_GE(hidden, 0);
    EXPECT_EQ(StepUntilTrace({{"kind", "sdk"}, {"call", "InitializeSdk"}}), hidden);
}

}  // namespace
