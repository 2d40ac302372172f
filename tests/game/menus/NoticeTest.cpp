// The start-screen notice (and the rewarded-video control), on small scenes built in code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "game/ads/AdIDs.h"
#include "game/ads/MiniADdIcon2_script.h"
#include "game/ads/NativeAdScene.h"
#include "game/menus/SHow_Rvdo.h"
#include "game/menus/ShowLoadingPanel.h"
#include "game/state/PrefKeys.h"
#include "tests/game/menus/MenuTestWorld.h"

namespace {

using menus_test::MenuWorld;
using Strings = std::vector<std::string>;
using VeyAdSdk::AdIDs;

// Used both as the configured link and as the expected one, so the tests also show that it is
// opened unchanged.
constexpr const char* kStoreLink = "market://details?id=com.maker.nextgame";

// The notice decides from switches held as text in AdIDs, so a test sets those, loads the scene
// and steps a frame to see the outcome: either the new-game dialog or the loading panel with its
// native ad.
class NoticeTest : public MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // A non-empty banner unit is what tells the notice that its configuration has arrived;
        // tests that want it to wait clear this value.
        AdIDs::_bannerAdUnitId = "banner-0001";
        // The default is both delays on and no new-version dialog, which leads to the loading
        // panel.
        SetSwitches("1", "1", "0");
    }

    void TearDown() override {
        // Has to come before the base version, which destroys the world.
        world->SetTimeScale(1);
        MenuWorld::TearDown();
    }

    static void SetSwitches(const std::string& buttons, const std::string& levels,
                            const std::string& newVersion) {
        AdIDs::EnableDelayForbuttonsOnDialogs = buttons;
        AdIDs::EnableDelayForLevelSelectionLoadingPanel = levels;
        AdIDs::ShowNewVersionDialog = newVersion;
    }

    /// Loads `scene` holding the notice, its dialog, loading panel and spinner; runs no frame.
    void LoadNotice(const std::string& scene = "Start") {
        scenes.Add(scene, [](engine::World& w) {
            engine::SceneObject* spinner = Make(w, "Spinner");
            engine::SceneObject* dialog = Make(w, "NewGameDialog", nullptr, false);
            engine::SceneObject* panel = Make(w, "LoadingPanel", nullptr, false);
            // The ad component starts disabled, so finding it enabled later shows that the notice
            // turned it on.
            panel->AddComponent<NativeAdScene>()->SetEnabled(false);
            auto* notice = Make(w, "Notice")->AddComponent<ShowLoadingPanel>();
            notice->DownloadNewGameDialog = dialog;
            notice->Loading_Panel_NativeAd = panel;
            notice->Spinner = spinner;
        });
        // No frame runs here, so a test can still change the time scale or read the clock before
        // the notice acts.
        ASSERT_TRUE(world->LoadSceneNow(scene));
    }

    bool NativeAdEnabled() const {
        return Obj("LoadingPanel")->GetComponent<NativeAdScene>()->Enabled();
    }

    /// Debug-log lines that name the switch left without a value.
    static int MissingSwitchReports() {
        int count = 0;
        for (const std::string& entry : engine::DebugLog::Entries())
            count += entry.find("\"EnableDelayForLevelSelectionLoadingPanel\" has no value") !=
                     std::string::npos;
        return count;
    }

    // The notice stores 0 or 1, so -1 can't be mistaken for a decision; it means the key is
    // absent.
    static int Pref(std::string_view key) { return engine::PrefStore::GetInt(key, -1); }

    // The panel and its ad component have to change together; a panel shown without its ad, or the
    // reverse, fails.
    void ExpectPanelShown(bool shown) const {
        EXPECT_EQ(Active("LoadingPanel"), shown);
        EXPECT_EQ(NativeAdEnabled(), shown);
    }
};

// A switch is on for exactly the text "1". Other spellings, such as "true", " 1", "1 " and "01",
// store 0 or leave the dialog hidden, so trimming the text or parsing it as a number would change
// the outcome.
TEST_F(NoticeTest, SwitchesDecideTheNotice) {
    struct Case {
        const char* buttons;
        const char* levels;
        const char* newVersion;
        int buttonsPref;
        int levelsPref;
        bool dialog;
    };
    const Case cases[] = {
        {"1", "1", "0", 1, 1, false},     {"1", "1", "1", 1, 1, true},
        {"0", "1", "0", 0, 1, false},     {"true", "true", "true", 0, 0, false},
        {" 1", " 1", " 1", 0, 0, false},  {"01", "01", "01", 0, 0, false},
        {"1 ", "1", "TRUE", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buttons) + "/" + c.levels + "/" + c.newVersion);
        // The decision is taken once per run, so without this the second case would keep the first
        // one's result.
        ShowLoadingPanel::ResetForTests();
        SetSwitches(c.buttons, c.levels, c.newVersion);
        LoadNotice();
        Frames(1);
        EXPECT_EQ(Pref(PrefKeys::kEnableDelayForbuttonsOnDialogs), c.buttonsPref);
        EXPECT_EQ(Pref(PrefKeys::kEnableDelayForLevelSelectionLoadingPanel), c.levelsPref);
        EXPECT_EQ(Active("NewGameDialog"), c.dialog);
        // The dialog and the loading panel exclude each other: a decided notice shows one of them.
        ExpectPanelShown(!c.dialog);
        EXPECT_FALSE(Active("Spinner"));
        EXPECT_EQ(world->ActiveSceneName(), "Start");
    }
}

TEST_F(NoticeTest, WaitsForTheConfigurationThenDecidesOncePerRun) {
    AdIDs::_bannerAdUnitId.clear();
    // Several GUI passes in a frame must make no difference to the waiting or to the decision.
    world->SetGuiPassesPerFrame(3);
    LoadNotice();
    // During 30 frames without a banner unit the spinner stays and no preference is written; one
    // frame after the unit arrives the decision is made.
    Frames(30);
    EXPECT_TRUE(Active("Spinner"));
    EXPECT_FALSE(engine::PrefStore::HasKey(PrefKeys::kEnableDelayForbuttonsOnDialogs));
    ExpectPanelShown(false);

    AdIDs::_bannerAdUnitId = "banner-0001";
    Frames(1);
    EXPECT_FALSE(Active("Spinner"));
    ExpectPanelShown(true);

    // Shown again in the same run, the start screen keeps its first decision.
    SetSwitches("0", "0", "1");
    // Loaded without the reset, so the earlier decision stands. Had the notice decided again, the
    // new switches would have stored 0 twice and opened the dialog; instead the fresh scene keeps
    // its spinner.
    LoadNotice();
    Frames(5);
    EXPECT_TRUE(Active("Spinner"));
    EXPECT_FALSE(Active("NewGameDialog"));
    ExpectPanelShown(false);
    EXPECT_EQ(Pref(PrefKeys::kEnableDelayForbuttonsOnDialogs), 1);
    EXPECT_EQ(Pref(PrefKeys::kEnableDelayForLevelSelectionLoadingPanel), 1);
}

// The switches are handled in order: the buttons' value is stored, then the empty level switch
// ends the pass before the spinner is hidden or a panel is shown.
TEST_F(NoticeTest, SwitchWithoutValueEndsThePassAndTheTimeLimitTakesOver) {
    SetSwitches("1", "", "0");
    LoadNotice();
    Frames(1);
    // What ran before the missing switch stays; nothing after it runs.
    EXPECT_EQ(Pref(PrefKeys::kEnableDelayForbuttonsOnDialogs), 1);
    EXPECT_FALSE(engine::PrefStore::HasKey(PrefKeys::kEnableDelayForLevelSelectionLoadingPanel));
    EXPECT_TRUE(Active("Spinner"));
    ExpectPanelShown(false);
    EXPECT_EQ(MissingSwitchReports(), 1);

    // Not tried again once the switch arrives.
    AdIDs::EnableDelayForLevelSelectionLoadingPanel = "1";
    // With the first frame this makes 61 frames, which the calculation at the end adds back in.
    Frames(60);
    ExpectPanelShown(false);
    EXPECT_EQ(MissingSwitchReports(), 1);

    // Allows up to 3600 frames, or 60 s at 60 frames a second, so a limit that never fires fails
    // the test instead of hanging it.
    const std::optional<int> frames = engine::test::StepUntil(
        *world, [&] { return world->ActiveSceneName() != "Start"; }, 60 * 60);
    ASSERT_TRUE(frames.has_value());
    EXPECT_EQ(world->ActiveSceneName(), "Main_Menu");
    // Counts from the scene load, not from the failed pass: the exit is due at about 41 s, give or
    // take two frames.
    EXPECT_NEAR((61 + *frames) / 60.0, 41.0, 2.0 / 60);
}

TEST_F(NoticeTest, TimeLimitLeavesInTheFirstFramePast41SecondsOfGameTime) {
    AdIDs::_bannerAdUnitId.clear();  // the configuration never arrives
    struct Case {
        double dt;
        int pausedFrames;  // frames at time scale 0 first
    };
    const Case cases[] = {{0.5, 0}, {0.25, 0}, {1.0 / 60, 0}, {0.5, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dt << " paused " << c.pausedFrames);
        LoadNotice();
        world->SetTimeScale(0);
        // The 100 paused frames of 0.5 s make 50 s, longer than the limit, and none of it may
        // count. The other cases step zero frames here.
        engine::test::Step(*world, c.pausedFrames, c.dt);
        world->SetTimeScale(1);
        const double start = world->GameTime();
        const std::optional<int> frames = engine::test::StepUntil(
            *world, [&] { return world->ActiveSceneName() != "Start"; }, 10000, c.dt);
        ASSERT_TRUE(frames.has_value());
        EXPECT_EQ(world->ActiveSceneName(), "Main_Menu");
        // Measured on the engine's clock, which sums the frames' float steps.
        const double counted = world->GameTime() - start;
        // The exit belongs to the first frame past the limit, so the counted time is above 41 s by
        // at most one step. The small extra margin covers the rounding of summed float steps.
        EXPECT_GT(counted, 41.0);
        EXPECT_LE(counted, 41.0 + c.dt + 1e-5);
    }

    // Exactly 41.0 counted does not move yet; the next frame does.
    LoadNotice();
    // 82 steps of 0.5 s give 41.0 without rounding, so this pins the comparison as strictly
    // greater; step 83 reaches 41.5 and leaves.
    engine::test::Step(*world, 82, 0.5);
    EXPECT_EQ(world->ActiveSceneName(), "Start");
    engine::test::Step(*world, 1, 0.5);
    EXPECT_EQ(world->ActiveSceneName(), "Main_Menu");

    // Off the start screen the limit does nothing.
    LoadNotice("Title");
    // 60 s pass, well over the limit, and the scene stays because the limit applies to the start
    // screen.
    engine::test::Step(*world, 120, 0.5);
    EXPECT_EQ(world->ActiveSceneName(), "Title");
}

TEST_F(NoticeTest, OfflineMovesOnAtOnceAndThePassGoesOn) {
    engine::Settings::Override("network", "offline");
    LoadNotice();
    Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), "Main_Menu");
    // The scene change doesn't cut the pass short: the switch is still stored in the frame that
    // moves on.
    EXPECT_EQ(Pref(PrefKeys::kEnableDelayForbuttonsOnDialogs), 1);

    // Offline off the start screen: nothing moves.
    LoadNotice("Title");
    Frames(3);
    EXPECT_EQ(world->ActiveSceneName(), "Title");
}

// Open follows the link whatever the force switch says; cancel follows it when that switch is
// exactly "1", so "true" opens nothing. Both controls end the same way, with the dialog closed and
// the loading panel shown.
TEST_F(NoticeTest, NewGameDialogControlsShowTheLoadingPanelAndOpenTheStoreLink) {
    enum Control { kOpen, kCancel };
    struct Case {
        Control control;
        const char* force;
        const char* link;
        Strings opened;
    };
    const Case cases[] = {
        {kOpen, "0", kStoreLink, {kStoreLink}},
        {kCancel, "1", kStoreLink, {kStoreLink}},
        {kCancel, "0", kStoreLink, {}},
        {kCancel, "true", kStoreLink, {}},
        {kOpen, "1", "", {""}},  // opened as read; the link opener refuses it
        {kCancel, "1", "", {""}},
    };
    // The third switch is on so that each load brings up the dialog the controls belong to.
    SetSwitches("1", "1", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.control == kOpen ? "open" : "cancel") << " force "
                                        << c.force << " link '" << c.link << "'");
        ShowLoadingPanel::ResetForTests();
        AdIDs::ForceDownloadNewGameOnCancelButtonClick = c.force;
        MiniADdIcon2_script::miniicon_url = c.link;
        LoadNotice();
        Frames(1);
        ASSERT_TRUE(Active("NewGameDialog"));
        ExpectPanelShown(false);
        // Removes what the load and first frame recorded, so the links read below come from the
        // control.
        engine::Trace::Clear();

        auto* notice = ShowLoadingPanel::instance;
        ASSERT_NE(notice, nullptr);
        if (c.control == kOpen)
            notice->OpenNewGameStoreLink();
        else
            notice->CanceledNewGameStoreLink();

        EXPECT_FALSE(Active("NewGameDialog"));
        ExpectPanelShown(true);
        EXPECT_EQ(Links(), c.opened);
    }
}

TEST_F(NoticeTest, RewardedVideoControlShowsThenRequestsTheNext) {
    AdIDs::_VideoOnRewardId = "video-0001";
    Load("Main_Menu", [](engine::World& w) { Make(w, "Video")->AddComponent<SHow_Rvdo>(); });
    // Cleared after the load's first frame, so the lists below hold the calls of Show_video alone.
    engine::Trace::Clear();
    Obj("Video")->GetComponent<SHow_Rvdo>()->Show_video();
    // The current video is shown before the next is requested, and both calls use the same unit.
    EXPECT_EQ(TraceValues("sdk", "call"), (Strings{"ShowRewardedVideo", "RequestRewardedVideo"}));
    EXPECT_EQ(TraceValues("sdk", "unit"), (Strings{"video-0001", "video-0001"}));
    EXPECT_EQ(AdCalls(), (Strings{"loadRewardedVideo"}));
}

}  // namespace
