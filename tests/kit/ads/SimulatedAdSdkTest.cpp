/*
 * Checks the simulated ad SDK: how long loads take, when banners are visible, that a full-screen
 * ad can be shown once per load, when the initialised notification arrives and what is traced. A
 * test makes requests on the installed SDK and then steps the world frame by frame to just before
 * and just after a delay. Ads become ready with time alone, while the notification also needs
 * something to tick the SDK, normally a manager component in the world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "kit/KitTypes.h"
#include "kit/ads/AdSdkManager.h"
#include "kit/ads/SimulatedAdSdk.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/TraceDetails.h"

namespace {

using engine::test::Step;
using nlohmann::json;
using Position = AdMediationSdk::AdPosition;
using Size = AdMediationSdk::MaxAdSize;

// Turns seconds into step counts: half of it is 0.5 s and a quarter is 0.25 s. It has to match the
// default length of a step, or the one-frame limits below no longer hold.
constexpr int kFramesPerSecond = 60;

std::vector<json> SdkTrace() {
    return engine::test::TraceDetails("sdk");
}

// The SDK and the settings are static and outlive a test, so both are reset before and after each
// one. The sdk pointer is fetched after ResetStatics because the reset installs a new SDK, and a
// pointer taken earlier would refer to the old one.
class SimulatedAdSdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterKitTypes();
        AdMediationSdk::Register();
        AdSdkManager::Register();
        engine::Settings::ResetForTests();
        engine::TypeRegistry::ResetStatics();
        engine::Trace::Clear();
        engine::ResetEngineErrorCount();
        sdk = SimulatedAdSdk::Installed();
        ASSERT_NE(sdk, nullptr);
    }
    void TearDown() override {
        engine::Settings::ResetForTests();
        engine::TypeRegistry::ResetStatics();
    }

    engine::World world;
    SimulatedAdSdk* sdk = nullptr;
};

// A requested banner appears by itself once loaded, with no ShowBanner call. At the default 0.5 s
// it is still hidden after 29 frames and visible after the 30th. Hiding keeps it loaded, so
// showing it again works at once, whereas destroying it forgets the unit.
TEST_F(SimulatedAdSdkTest, ABannerIsVisibleOnceLoadedAndWhileShown) {
    sdk->RequestBanner("banner", Position::TopLeft, Size::Width320Height50, "", "");
    Step(world, kFramesPerSecond / 2 - 1);
    EXPECT_FALSE(sdk->IsBannerVisible("banner")) << "still loading";
    Step(world);
    EXPECT_TRUE(sdk->IsBannerVisible("banner")) << "loaded after 0.5 s";
    ASSERT_EQ(sdk->VisibleBanners().size(), 1u);
    EXPECT_EQ(sdk->VisibleBanners()[0].maxSize, Size::Width320Height50);

    sdk->HideBanner("banner");
    EXPECT_FALSE(sdk->IsBannerVisible("banner"));
    EXPECT_TRUE(sdk->VisibleBanners().empty());
    sdk->ShowBanner("banner");
    EXPECT_TRUE(sdk->IsBannerVisible("banner"));
    sdk->DestroyBanner("banner");
    sdk->ShowBanner("banner");
    EXPECT_FALSE(sdk->HasBanner("banner")) << "show does not bring a destroyed banner back";
}

// At time scale 0 game time stands still, so the load can finish only if it counts real time. The
// override of 2 s makes 120 frames: ShowBanner after 119 lifts the earlier hide, but the banner
// has to wait for the last frame to load.
TEST_F(SimulatedAdSdkTest, LoadingCountsRealTimeAndFollowsItsSetting) {
    engine::Settings::Override(std::string(SimulatedAdSdk::kBannerLoadSecondsKey), 2);
    world.SetTimeScale(0);  // a paused game
    sdk->RequestBanner("big", Position::TopLeft, Size::Width300Height250, "", "");
    sdk->HideBanner("big");  // hidden before it loaded: stays hidden once loaded
    Step(world, 2 * kFramesPerSecond - 1);
    sdk->ShowBanner("big");
    EXPECT_FALSE(sdk->IsBannerVisible("big"));
    Step(world);
    EXPECT_TRUE(sdk->IsBannerVisible("big"));
}

// Interstitials and rewarded videos follow the same rules, so one table of calls runs both through
// the same steps: too early, ready, shown, used up and loaded again.
TEST_F(SimulatedAdSdkTest, FullScreenAdsAreReadyAfterLoadingAndShownOnce) {
    struct Kind {
        const char* name;
        std::string_view delayKey;
        std::function<void(const std::string&)> request;
        std::function<void(const std::string&)> show;
        std::function<bool(const std::string&)> ready;
        std::function<int32_t(const std::string&)> shownCount;
        const char* showCall;
    };
    // A lambda cannot capture the sdk member by name, so a local copy of the pointer is captured.
    SimulatedAdSdk* s = sdk;
    const Kind kinds[] = {
        {"interstitial", SimulatedAdSdk::kInterstitialLoadSecondsKey,
         [s](const std::string& u) { s->RequestInterstitial(u, "", ""); },
         [s](const std::string& u) { s->ShowInterstitial(u); },
         [s](const std::string& u) { return s->IsInterstitialReady(u); },
         [s](const std::string& u) { return s->InterstitialShownCount(u); }, "ShowInterstitial"},
        {"rewarded video", SimulatedAdSdk::kRewardedVideoLoadSecondsKey,
         [s](const std::string& u) {
             s->RequestRewardedVideo(u, {}, "", "", AdMediationSdk::kNoLocation,
                                     AdMediationSdk::kNoLocation, "");
         },
         [s](const std::string& u) { s->ShowRewardedVideo(u, ""); },
         [s](const std::string& u) { return s->IsRewardedVideoReady(u); },
         [s](const std::string& u) { return s->RewardedVideoShownCount(u); }, "ShowRewardedVideo"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string unit = std::string(kind.name) + "-unit";
        // 0.25 s is exactly the 15 frames stepped below, for both kinds, whatever their defaults
        // are.
        engine::Settings::Override(std::string(kind.delayKey), 0.25);
        engine::Trace::Clear();

        kind.request(unit);
        // The early show is refused but does not cancel the load, which still finishes on time.
        kind.show(unit);  // too early
        EXPECT_FALSE(kind.ready(unit));
        Step(world, kFramesPerSecond / 4);
        EXPECT_TRUE(kind.ready(unit));
        // A repeated request must not start the load again, or the ad would stop being ready here.
        kind.request(unit);  // already loaded: stays ready
        EXPECT_TRUE(kind.ready(unit));
        kind.show(unit);
        kind.show(unit);  // used up
        EXPECT_EQ(kind.shownCount(unit), 1);
        EXPECT_FALSE(kind.ready(unit));

        std::vector<json> shows;
        for (const json& entry : SdkTrace()) {
            if (entry["call"] == kind.showCall)
                shows.push_back(entry);
        }
        // Refused shows are traced too, with shown set to false, so the three attempts appear in
        // order as false, true, false while the count stays at 1.
        EXPECT_EQ(shows,
                  (std::vector<json>{{{"call", kind.showCall}, {"unit", unit}, {"shown", false}},
                                     {{"call", kind.showCall}, {"unit", unit}, {"shown", true}},
                                     {{"call", kind.showCall}, {"unit", unit}, {"shown", false}}}));

        // A shown ad does not reload by itself; the new request goes through the full 0.25 s
        // again.
        kind.request(unit);  // the reload after a show
        Step(world, kFramesPerSecond / 4);
        EXPECT_TRUE(kind.ready(unit));
    }
}

// The listener hears the ad unit of the first configuration, 30 frames after the call. A second
// InitializeSdk is ignored both while the first is pending and after it has finished, so "again"
// is never heard and the count stays at 1.
TEST_F(SimulatedAdSdkTest, InitialisedNotificationComesThroughTheManagerAfterItsDelay) {
    engine::SceneObject* manager = world.CreateObject("SdkManager");
    manager->AddComponent<AdSdkManager>()->adUnitId = "banner";
    std::vector<std::string> heard;
    sdk->AddInitializedListener([&](const std::string& unit) { heard.push_back(unit); });

    sdk->InitializeSdk(manager->GetComponent<AdSdkManager>()->SdkConfiguration());
    sdk->InitializeSdk({"again"});  // already starting: no second notification
    Step(world, kFramesPerSecond / 2 - 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(sdk->IsSdkInitialized());
    Step(world);
    EXPECT_EQ(heard, std::vector<std::string>{"banner"});
    EXPECT_TRUE(sdk->IsSdkInitialized());

    sdk->InitializeSdk({"banner"});
    Step(world, kFramesPerSecond);
    EXPECT_EQ(heard.size(), 1u);
}

// A full second is twice the delay used in the test above, yet nothing is delivered, because no
// manager in this world ticks the SDK. The notification stays pending and is not lost: the first
// Tick with the current real time delivers it.
TEST_F(SimulatedAdSdkTest, WithoutALiveManagerTheNotificationWaits) {
    std::vector<std::string> heard;
    sdk->AddInitializedListener([&](const std::string& unit) { heard.push_back(unit); });
    sdk->InitializeSdk({"banner"});
    Step(world, kFramesPerSecond);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(sdk->IsInitializationPending());
    sdk->Tick(world.RealTime());
    EXPECT_EQ(heard, std::vector<std::string>{"banner"});
}

// Calls are traced when they are made, before any load has finished, so no step is needed.
// Position and size are written as text, and InitializeSdk is recorded with the unit from its
// configuration.
TEST_F(SimulatedAdSdkTest, EveryCallIsTracedWithItsUnit) {
    sdk->RequestBanner("b", Position::BottomRight, Size::Width300Height250, "", "");
    sdk->ShowBanner("b");
    sdk->HideBanner("b");
    sdk->DestroyBanner("b");
    sdk->RequestInterstitial("i", "", "");
    sdk->InitializeSdk({"b"});
    EXPECT_EQ(SdkTrace(), (std::vector<json>{{{"call", "RequestBanner"},
                                              {"unit", "b"},
                                              {"position", "bottom_right"},
                                              {"size", "300x250"}},
                                             {{"call", "ShowBanner"}, {"unit", "b"}},
                                             {{"call", "HideBanner"}, {"unit", "b"}},
                                             {{"call", "DestroyBanner"}, {"unit", "b"}},
                                             {{"call", "RequestInterstitial"}, {"unit", "i"}},
                                             {{"call", "InitializeSdk"}, {"unit", "b"}}}));
}

// Covers a negative number and a value that is not a number. Two requests read the same bad
// setting, but one error is counted. ResetStatics lets the second value be reported afresh, and
// the sdk pointer has to be fetched again after it.
TEST_F(SimulatedAdSdkTest, ABadDelaySettingIsReportedOnceAndTheDefaultUsed) {
    for (const json& bad : {json(-1), json("soon")}) {
        SCOPED_TRACE(bad.dump());
        engine::TypeRegistry::ResetStatics();
        engine::ResetEngineErrorCount();
        sdk = SimulatedAdSdk::Installed();
        engine::Settings::Override(std::string(SimulatedAdSdk::kInterstitialLoadSecondsKey), bad);
        // The world and its clock carry on from one bad value to the next, so the load time is
        // measured from here and not from zero.
        const double start = world.RealTime();
        sdk->RequestInterstitial("a", "", "");
        sdk->RequestInterstitial("b", "", "");
        EXPECT_EQ(engine::EngineErrorCount(), 1u);
        ASSERT_TRUE(engine::test::StepUntil(
            world, [&] { return sdk->IsInterstitialReady("a"); }, 10 * kFramesPerSecond));
        // Readiness is seen at a frame boundary, so the measured time may differ from the default
        // by up to one frame.
        EXPECT_NEAR(world.RealTime() - start, SimulatedAdSdk::kDefaultInterstitialLoadSeconds,
                    1.0 / kFramesPerSecond);
    }
}

TEST_F(SimulatedAdSdkTest, TheResetPutsAFreshSimulatedSdkBack) {
    sdk->RequestBanner("b", Position::TopLeft, Size::Width320Height50, "", "");
    // Installing null does not leave the program without an SDK: a new simulated one takes its
    // place and knows no banners. The fixture's sdk pointer still refers to the replaced one, so
    // the rest of the test asks Installed() each time.
    AdMediationSdk::Install(nullptr);
    ASSERT_NE(SimulatedAdSdk::Installed(), nullptr);
    EXPECT_FALSE(SimulatedAdSdk::Installed()->HasBanner("b"));

    SimulatedAdSdk::Installed()->RequestBanner("c", Position::TopLeft, Size::Width320Height50, "",
                                               "");
    // The general reset has the same effect, which is what keeps banners of one test out of the
    // next.
    engine::TypeRegistry::ResetStatics();
    EXPECT_FALSE(SimulatedAdSdk::Installed()->HasBanner("c"));
}

}  // namespace
