/*
 * Presses the main menu's handlers one by one and checks what they leave in the stored
 * preferences, the static game state, the panels, the debug log and the trace of outward calls.
 * Most tests follow one path: set preferences and options, call LoadMenu, press a handler, read
 * the results, then step time to see which scene loads. The order matters because the menu reads
 * stored values while it loads, so a preference meant for creation has to be written first. Tables
 * run several cases in one test body, so a case clears or overwrites the keys and statics it
 * depends on. Delays are checked just before and just after their due time.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Application.h"
#include "game/ads/AdPlacements.h"
#include "game/state/Game_Mode.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/menus/MainMenuScene.h"

namespace menus_test {
namespace {

using engine::PrefStore;
using Strings = std::vector<std::string>;

// Adds nothing to the scene fixture; it gives these tests a suite name of their own.
class MainMenuTest : public MainMenuScene {};

TEST_F(MainMenuTest, CreationReadsTheStoredMissionAndLogsTheMode) {
    // An empty `stored` means the key is absent, which is a different case from a stored 0.
    struct Case {
        std::optional<int> stored;
        std::string mode;
        int level;
        std::string line;
    };
    // With no stored mission the level becomes 0; a stored 4 or 7 is taken as it is. The mode text
    // is appended to the log line unchecked, so an empty mode leaves the line ending in a space.
    const Case cases[] = {{std::nullopt, "Medium", 0, "Mode In Menu Medium"},
                          {4, "Hard", 4, "Mode In Menu Hard"},
                          {7, "", 7, "Mode In Menu "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Deleting first keeps a mission stored by an earlier case from leaking into one that
        // wants the key absent.
        PrefStore::DeleteKey("CurrentMission");
        if (c.stored)
            PrefStore::SetInt("CurrentMission", *c.stored);
        Game_Mode::CurrentMode = c.mode;
        // No case expects 99, so a match below proves that loading the menu wrote the index,
        // including the 0 of the absent case.
        GlobalScripts::CurrLevelIndex = 99;
        // The whole log is compared below, so lines from before this load have to go; exactly one
        // line may follow.
        engine::DebugLog::Clear();
        LoadMenu();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.level);
        EXPECT_EQ(engine::DebugLog::Entries(), Strings{c.line});
        EXPECT_EQ(KQ27_Main_Menu::instance, &Menu());
    }
}

// The first half loads without the platform override and expects no ad calls; the second repeats
// the load as Android and expects the banner followed by the interstitial.
TEST_F(MainMenuTest, MenuStartShowsAdsOnlyOnAndroid) {
    PrefStore::SetString("BundleIdentifier", "com.example.canyon");
    LoadMenu();
    EXPECT_EQ(AdCalls(), Strings{});
    EXPECT_EQ(KQ27_Main_Menu::BundleIdentifier, "com.example.canyon");

    OnAndroid();
    // Calls Load directly with the menu's builder; the one frame it runs performs the starts, and
    // their ad calls are what the next lines read.
    Load("Main_Menu", [this](engine::World& w) { BuildMenu(w); });
    EXPECT_EQ(AdCalls(), (Strings{"showBanner", "showAd"}));
    // The interstitial is the last ad call, so the last unit is the one it asked for. The banner's
    // unit is not checked.
    EXPECT_EQ(TraceValues("ad", "unit").back(), kSelectionUnit);
}

// All three handlers start from mission 4 with 6 unlocked. Continue keeps 4, while new game and
// reset put 0 in both the static index and the store; reset differs by starting no load. Unlocked
// has to stay 6 throughout, since restarting must not cost the player any opened levels.
TEST_F(MainMenuTest, ContinueNewGameAndResetChooseTheLevel) {
    struct Case {
        const char* name;
        std::function<void(KQ27_Main_Menu&)> press;
        int level;
        int stored;
        bool loads;
    };
    const Case cases[] = {
        {"continue", [](KQ27_Main_Menu& m) { m.OnClickContinue(); }, 4, 4, true},
        {"new game", [](KQ27_Main_Menu& m) { m.OnClickNewGame(); }, 0, 0, true},
        {"reset", [](KQ27_Main_Menu& m) { m.OnReset(); }, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case because new game and reset overwrite it with 0.
        PrefStore::SetInt("CurrentMission", 4);
        PrefStore::SetInt("Unlocked", 6);
        LoadMenu();
        c.press(Menu());
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.level);
        EXPECT_EQ(PrefStore::GetInt("CurrentMission"), c.stored);
        EXPECT_EQ(PrefStore::GetInt("Unlocked"), 6);
        EXPECT_EQ(Active("Canvas/Loading"), c.loads);
        // The loading panel comes up over the main panel here, unlike a launch through OnOK, which
        // hides the main panel.
        EXPECT_TRUE(Active("Canvas/MainMenuPanel"));
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(AdCalls(), Strings{});
        // The load is due 10 s after the press: 9.9 s must show nothing, and 0.2 s more, 10.1 s in
        // all, must show it. For reset the same steps prove that no load was queued.
        Seconds(9.9);
        EXPECT_EQ(ScenesLoaded(), Strings{});
        Seconds(0.2);
        EXPECT_EQ(ScenesLoaded(), c.loads ? Strings{"Game_Play"} : Strings{});
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.level);
    }
}

TEST_F(MainMenuTest, ContinueWithoutLoadingPanelStillLoads) {
    LoadMenu();
    // The panel reference is optional: the handler has to skip a null one and still start its
    // wait.
    Menu().loading = nullptr;
    Menu().OnClickContinue();
    Seconds(10.1);
    EXPECT_EQ(ScenesLoaded(), Strings{"Game_Play"});
}

TEST_F(MainMenuTest, ContinueTwiceWithinTenSecondsLoadsOnce) {
    LoadMenu();
    Menu().OnClickContinue();
    Seconds(3);
    // Pressed at 3 s, this wait would end at 13 s. The next step stops at 12.9 s, after the first
    // load at 10 s, and the one after it runs to 22.9 s, well past the second due time.
    Menu().OnClickContinue();
    Seconds(9.9);
    EXPECT_EQ(ScenesLoaded(), Strings{"Game_Play"});  // the first, at 10 s
    Seconds(10);
    EXPECT_EQ(ScenesLoaded(), Strings{"Game_Play"});
}

// The switch counts as on for exactly 1. Absent, 0, 2 and -1 all launch without the wait, so
// testing for non-zero would break the cases 2 and -1.
TEST_F(MainMenuTest, LaunchWaitsTenGameSecondsOnlyWhenTheSwitchIsOne) {
    const Strings banners = {"hideBanner", "showBigBanner", "showBanner2"};
    for (std::optional<int> stored :
         {std::optional<int>(), std::optional<int>(0), std::optional<int>(1), std::optional<int>(2),
          std::optional<int>(-1)}) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        PrefStore::DeleteKey("EnableDelayForLevelSelectionLoadingPanel");
        if (stored)
            PrefStore::SetInt("EnableDelayForLevelSelectionLoadingPanel", *stored);
        // Starts with the level selection showing, so that finding it inactive after OnOK means
        // the handler hid it.
        options.selectionShown = true;
        LoadMenu();
        // Drops the line logged at creation, leaving the count of "SB Level" to the press alone.
        engine::DebugLog::Clear();
        Menu().OnOK();
        EXPECT_EQ(AdCalls(), banners);
        EXPECT_TRUE(Active("Canvas/Loading"));
        EXPECT_FALSE(Active("Canvas/MainMenuPanel"));
        EXPECT_FALSE(Active("Canvas/LevelSelection"));
        EXPECT_EQ(Clicks(), 1);
        // Comparing an empty optional with 1 gives false, so the absent case falls in with the
        // undelayed ones.
        const bool delayed = stored == 1;
        EXPECT_EQ(LogCount("SB Level"), delayed ? 1 : 0);
        // Even an immediate launch needs a frame before its scene load appears in the trace.
        Frames(1);
        if (!delayed) {
            EXPECT_EQ(ScenesLoaded(), Strings{"Game_Play"});
            continue;
        }
        // One frame has already run, so this ends just short of 10 s; the 0.1 s that follows takes
        // the total just past it.
        Seconds(9.9);
        EXPECT_EQ(ScenesLoaded(), Strings{});
        Seconds(0.1);
        EXPECT_EQ(ScenesLoaded(), Strings{"Game_Play"});
        // The ad calls are still the three from the press: the end of the wait adds none.
        EXPECT_EQ(AdCalls(), banners);
    }
}

TEST_F(MainMenuTest, DelayedLaunchCountsGameTime) {
    PrefStore::SetInt("EnableDelayForLevelSelectionLoadingPanel", 1);
    LoadMenu();
    // With game time stopped, 30 s of stepping must not use up any of the wait.
    world->SetTimeScale(0);
    Menu().OnOK();
    Seconds(30);
    EXPECT_EQ(ScenesLoaded(), Strings{});
    // At half speed 19.9 s count as 9.95 s of game time and the next 0.2 s bring it to 10.05 s, so
    // the load falls between the two checks.
    world->SetTimeScale(0.5f);
    Seconds(19.9);
    EXPECT_EQ(ScenesLoaded(), Strings{});
    Seconds(0.2);
    EXPECT_EQ(ScenesLoaded(), Strings{"Game_Play"});
    world->SetTimeScale(1);
}

// Exit swaps the small banner for the big one and the main panel for the exit panel; No undoes
// both. Yes is tried from a second exit, since No has closed the first.
TEST_F(MainMenuTest, ExitThenNoGoesBackAndYesQuitsAfterTheClick) {
    LoadMenu();
    Menu().OnExit();
    EXPECT_EQ(AdCalls(), (Strings{"hideBanner", "showBigBanner"}));
    EXPECT_EQ(LogCount("SB Exit"), 1);
    EXPECT_TRUE(Active("Canvas/ExitPanel"));
    EXPECT_FALSE(Active("Canvas/MainMenuPanel"));
    EXPECT_EQ(Clicks(), 1);

    // Clears the trace but not the debug log, so the ad calls and clicks below belong to No alone.
    engine::Trace::Clear();
    Menu().OnClickNo();
    EXPECT_EQ(AdCalls(), (Strings{"hideBigBanner", "showBanner"}));
    EXPECT_EQ(LogCount("HB Exit"), 1);
    EXPECT_FALSE(Active("Canvas/ExitPanel"));
    EXPECT_TRUE(Active("Canvas/MainMenuPanel"));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(engine::Application::QuitRequested());

    Menu().OnExit();
    engine::Trace::Clear();
    Menu().OnClickYes();
    // Compares the complete trace, which fixes the order of click before quit and rules out any ad
    // call between them.
    EXPECT_EQ(Kinds(), (Strings{"audio", "quit"}));
    EXPECT_TRUE(engine::Application::QuitRequested());
}

// The rate link is a fixed prefix plus the stored identifier, joined without encoding: "a b&c=d"
// keeps its space and its ampersand. The other two links open the stored text itself. A missing
// value counts as empty, and the link is still opened.
TEST_F(MainMenuTest, LinksOpenTheStoredAddresses) {
    struct Case {
        const char* name;
        std::function<void(KQ27_Main_Menu&)> press;
        const char* key;
        std::optional<std::string> stored;
        std::string url;
    };
    const Case cases[] = {
        {"rate", [](KQ27_Main_Menu& m) { m.OnRateButtonClicked(); }, "BundleIdentifier",
         "com.example.canyon", "market://details?id=com.example.canyon"},
        {"rate, nothing stored", [](KQ27_Main_Menu& m) { m.OnRateButtonClicked(); },
         "BundleIdentifier", std::nullopt, "market://details?id="},
        {"rate, not encoded", [](KQ27_Main_Menu& m) { m.OnRateButtonClicked(); },
         "BundleIdentifier", "a b&c=d", "market://details?id=a b&c=d"},
        {"more", [](KQ27_Main_Menu& m) { m.OnMoreButtonClicked(); }, "MoreApps",
         "https://example.com/dev", "https://example.com/dev"},
        {"more, nothing stored", [](KQ27_Main_Menu& m) { m.OnMoreButtonClicked(); }, "MoreApps",
         std::nullopt, ""},
        {"privacy", [](KQ27_Main_Menu& m) { m.OnClickPrivacy(); }, "PrivacyPolicy",
         "https://example.com/p", "https://example.com/p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefStore::DeleteKey(c.key);
        if (c.stored)
            PrefStore::SetString(c.key, *c.stored);
        LoadMenu();
        // The rate link is read at the click, not from the start-up copy.
        KQ27_Main_Menu::BundleIdentifier = "stale";
        c.press(Menu());
        EXPECT_EQ(Links(), Strings{c.url});
        // The click sound comes before the link, and nothing else leaves the menu.
        EXPECT_EQ(Kinds(), (Strings{"audio", "link"}));
    }
}

// Lists just the panels a handler is expected to switch. Handlers that return to an earlier view
// are pressed after the one that left it, so their result is a real change and not the starting
// state.
TEST_F(MainMenuTest, PanelHandlersSwitchTheirPanelsAndClick) {
    struct Case {
        const char* name;
        std::function<void(KQ27_Main_Menu&)> press;
        std::vector<std::pair<const char*, bool>> after;
    };
    const Case cases[] = {
        {"play",
         [](KQ27_Main_Menu& m) { m.OnPlayButtonClicked(); },
         {{"Canvas/MainMenuPanel", false}, {"Canvas/LevelSelection", true}}},
        {"back to main",
         [](KQ27_Main_Menu& m) {
             m.OnPlayButtonClicked();
             m.OnBackToMain();
         },
         {{"Canvas/MainMenuPanel", true}, {"Canvas/LevelSelection", false}}},
        {"settings on",
         [](KQ27_Main_Menu& m) { m.OnSetting(); },
         {{"Canvas/handimg", false}, {"Canvas/Setting_Panel", true}}},
        {"settings off",
         [](KQ27_Main_Menu& m) {
             m.OnSetting();
             m.OffSetting();
         },
         {{"Canvas/handimg", true}, {"Canvas/Setting_Panel", false}}},
        {"change player",
         [](KQ27_Main_Menu& m) { m.ChangePlayer(); },
         {{"Canvas/MainMenuPanel", false}}},
        {"okay",
         [](KQ27_Main_Menu& m) {
             m.ChangePlayer();
             m.OnOkay();
         },
         {{"Canvas/MainMenuPanel", true}}},
        {"cross",
         [](KQ27_Main_Menu& m) {
             // Hides the five buttons first; otherwise finding them active afterwards would say
             // nothing about the handler.
             for (const char* path :
                  {"Canvas/MainMenuPanel/Playbtn", "Canvas/MainMenuPanel/RateBtn",
                   "Canvas/MainMenuPanel/Morebtn", "Canvas/MainMenuPanel/ExitBtn",
                   "Canvas/MainMenuPanel/PrivacyBtn"})
                 m.GetWorld().FindPath(path)->SetActive(false);
             m.OnClickCross();
         },
         {{"Canvas/PrivacySubPanel", false},
          {"Canvas/MainMenuPanel/Playbtn", true},
          {"Canvas/MainMenuPanel/RateBtn", true},
          {"Canvas/MainMenuPanel/Morebtn", true},
          {"Canvas/MainMenuPanel/ExitBtn", true},
          {"Canvas/MainMenuPanel/PrivacyBtn", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMenu();
        c.press(Menu());
        for (const auto& [path, active] : c.after) EXPECT_EQ(Active(path), active) << path;
        // The two counts match only if all trace entries are clicks, so this also rules out ads,
        // links and loads. Cases that press two handlers click more than once, hence the lower
        // bound of 1 below.
        EXPECT_EQ(Clicks(), static_cast<int>(engine::Trace::Entries().size()));
        EXPECT_GE(Clicks(), 1);
        EXPECT_EQ(ScenesLoaded(), Strings{});
    }
}

// The four units differ, so a handler that asks for another one's placement fails. PlayClickS also
// shows a banner first, which is why the interstitial's unit is read from the end.
TEST_F(MainMenuTest, AdHandlersAskForTheirPlacements) {
    VeyAdSdk::AdIDs::_interstitialOnGpEndId = "end-unit";
    VeyAdSdk::AdIDs::_ModeSelectionId = "mode-unit";
    VeyAdSdk::AdIDs::_SingleVSMultiplayerId = "single-unit";
    VeyAdSdk::AdIDs::_LevelSelectionId = "level-unit";
    struct Case {
        const char* name;
        std::function<void(KQ27_Main_Menu&)> press;
        Strings calls;
        std::string interstitial;
    };
    const Case cases[] = {
        {"PlayClickS",
         [](KQ27_Main_Menu& m) { m.PlayClickS(); },
         {"showBanner", "showAd"},
         "end-unit"},
        {"MissionS", [](KQ27_Main_Menu& m) { m.MissionS(); }, {"showAd"}, "mode-unit"},
        {"GameModeS", [](KQ27_Main_Menu& m) { m.GameModeS(); }, {"showAd"}, "single-unit"},
        {"PlayerModeS", [](KQ27_Main_Menu& m) { m.PlayerModeS(); }, {"showAd"}, "level-unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMenu();
        c.press(Menu());
        EXPECT_EQ(AdCalls(), c.calls);
        EXPECT_EQ(TraceValues("ad", "unit").back(), c.interstitial);
    }
    // PlayerModeS goes on as the play button does.
    EXPECT_FALSE(Active("Canvas/MainMenuPanel"));
    // These checks read the scene left by the last pass of the loop, so PlayerModeS has to stay
    // last in the table.
    EXPECT_TRUE(Active("Canvas/LevelSelection"));
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(MainMenuTest, ModeStoresAnyTextAndStartSceneLoadsAtOnce) {
    LoadMenu();
    for (const char* mode : {"Hard", "Easy", "", "nonsense"}) {
        // Goes through the call by handler name with a std::string argument, so the name and the
        // argument type are tested along with the effect. The text is stored without being
        // compared with the known modes.
        engine::World::CallHandler(Menu(), "Mode", std::string(mode));
        EXPECT_EQ(Game_Mode::CurrentMode, mode);
    }
    // One frame is enough here, in contrast to the 10 s that Continue waits.
    Menu().startScene();
    Frames(1);
    EXPECT_EQ(ScenesLoaded(), Strings{"Game_Play"});
}

// Three handlers want the sound and find none, yet the log holds one report and the panels still
// switch.
TEST_F(MainMenuTest, MissingClickSoundIsReportedOnceAndTheHandlersGoOn) {
    options.clickSound = false;
    LoadMenu();
    Menu().OnSetting();
    Menu().OffSetting();
    Menu().OnPlayButtonClicked();
    EXPECT_TRUE(Active("Canvas/LevelSelection"));
    EXPECT_EQ(LogCount("KQ27_Main_Menu: the scene has no active object named "
                       "\"ButtonClickSound\" with an audio source; the menu's clicks are silent"),
              1);
}

TEST_F(MainMenuTest, TheMenuLeavesItsInstanceWithItsScene) {
    LoadMenu();
    // Without this check the null at the end could come from a menu that had never set its
    // instance.
    ASSERT_NE(KQ27_Main_Menu::instance, nullptr);
    world->RequestScene("Game_Play");
    Frames(1);
    EXPECT_EQ(KQ27_Main_Menu::instance, nullptr);
}

}  // namespace
}  // namespace menus_test
