/*
 * Opens the success, failure, pause and time-up dialogs on a running level and checks what each
 * leaves behind: active panels, time scale, sounds, ad calls, log lines and stored preferences.
 * The tests load and start a level first, then call the dialog handler or the controller directly
 * in place of a button tap. Sounds and ads are counted from a shared trace, so tests that need one
 * call's share clear it after loading. Preferences set before a load are still there after it,
 * which the table-driven tests use to prepare each row.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/game/mission/ControllerTestScene.h"

namespace mission_test {
namespace {

using engine::PrefStore;

class DialogsTest : public MissionScene {
  protected:
    bool OuterAnimatorOn() { return Obj("Outer")->GetComponent<engine::Animator>()->Enabled(); }

    // Collects the names of the ad calls in the order they were made. The lookups fall back to an
    // empty string, so trace entries without a kind are passed over.
    static std::vector<std::string> AdCalls() {
        std::vector<std::string> calls;
        for (const auto& entry : engine::Trace::Entries()) {
            if (entry.value("kind", "") == "ad")
                calls.push_back(entry.value("call", ""));
        }
        return calls;
    }
};

TEST_F(DialogsTest, FailureReportedTwiceOpensTheDialogOnce) {
    LoadAndPlay(1);
    Dialogs().Dia_Failed();
    // The second report takes the route through the controller, so the guard against opening twice
    // must hold for both ways in.
    Controller().OnFail();
    EXPECT_TRUE(Active("Canvas/Failed"));
    EXPECT_FALSE(Active("Canvas/PauseBtn"));
    EXPECT_FALSE(Active("Canvas/GameControls"));
    EXPECT_FLOAT_EQ(world->TimeScale(), 0);
    EXPECT_EQ(OneShots("lvlFail"), 1);
    EXPECT_EQ(Interstitials(), 1);
    // Both reports reach the log, so these counts are 2 while the sound and the interstitial stay
    // at 1.
    EXPECT_EQ(LogCount("Failed Callded game_Dialog"), 2);
    EXPECT_EQ(LogCount("Mission Faillll"), 2);
}

TEST_F(DialogsTest, RetryInPlaceReArmsTheFailureDialog) {
    LoadAndPlay(1);
    Dialogs().Dia_Failed();
    // No scene is loaded in between, so this call alone has to reset whatever keeps the failure
    // dialog from opening twice.
    Dialogs().Dia_Restart_Custom();
    EXPECT_FALSE(Active("Canvas/Failed"));
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);
    Dialogs().Dia_Failed();
    EXPECT_TRUE(Active("Canvas/Failed"));
    // The trace was not cleared, so the totals cover both failures.
    EXPECT_EQ(OneShots("lvlFail"), 2);
    EXPECT_EQ(Interstitials(), 2);
}

TEST_F(DialogsTest, DelayedButtonsOnlyWhenSwitchedOnAndNeverOnTimeUp) {
    struct Dialog {
        const char* name;
        std::function<void(KQ27_Panels_Handler&)> open;
        bool delays;
    };
    const Dialog dialogs[] = {
        {"success", [](KQ27_Panels_Handler& d) { d.Dia_Success(); }, true},
        {"failed", [](KQ27_Panels_Handler& d) { d.Dia_Failed(); }, true},
        {"paused", [](KQ27_Panels_Handler& d) { d.Dia_Paused(); }, true},
        {"time-up", [](KQ27_Panels_Handler& d) { d.Dia_TimesUp(); }, false},
    };
    // The 2 shows that only a stored 1 switches the delay on; a plain test for non-zero would fail
    // here.
    for (int stored : {1, 0, 2}) {
        for (const Dialog& dialog : dialogs) {
            SCOPED_TRACE(std::string(dialog.name) + " with " + std::to_string(stored));
            PrefStore::SetInt("EnableDelayForbuttonsOnDialogs", stored);
            LoadAndPlay(1);
            dialog.open(Dialogs());
            const bool expected = dialog.delays && stored == 1;
            EXPECT_EQ(OuterAnimatorOn(), expected);
            // outerr is filled only when the delay is used, so it must stay empty for time-up and
            // for stored values other than 1.
            EXPECT_EQ(static_cast<bool>(Dialogs().outerr), expected);
        }
    }
}

TEST_F(DialogsTest, DelayedButtonsWithoutOuterSayWhatIsMissing) {
    options.withOuter = false;
    PrefStore::SetInt("EnableDelayForbuttonsOnDialogs", 1);
    LoadAndPlay(1);
    Dialogs().Dia_Paused();
    EXPECT_TRUE(Active("Canvas/Paused"));
    // The missing object costs one message and no more: the dialog still opens and writes its
    // usual log line.
    EXPECT_EQ(LogCount("KQ27_Panels_Handler: delayed dialog buttons need an active object "
                       "named \"Outer\" with an animator; the buttons stay as they are"),
              1);
    EXPECT_TRUE(Logged("Mission Pauseee"));
}

TEST_F(DialogsTest, RatedSuccessShowsNoInterstitial) {
    for (bool rated : {false, true}) {
        SCOPED_TRACE(rated);
        LoadAndPlay(1);
        // Drops what loading and the previous round recorded, so the counts below belong to this
        // one success.
        engine::Trace::Clear();
        KQ27_Panels_Handler::rateUsFlag = rated;
        Dialogs().Dia_Success();
        EXPECT_TRUE(Active("Canvas/Success"));
        EXPECT_EQ(Interstitials(), rated ? 0 : 1);
        // The flag is used up by the dialog. It ends false in both rounds, so it silences one
        // interstitial and not those of later successes.
        EXPECT_FALSE(KQ27_Panels_Handler::rateUsFlag);
        EXPECT_EQ(OneShots("lvlComplete"), 1);
        EXPECT_FLOAT_EQ(world->TimeScale(), 0);
    }
}

TEST_F(DialogsTest, SuccessRecordsProgressAndTheTank1Rule) {
    struct Case {
        int level;
        int tank1Before;
        int currentMission;
        int tank1;
    };
    // In these rows a Tank1 above the played level becomes level + 2, even when that lowers it:
    // level 2 with 7 gives 4. One equal to the level stays, as level 4 with 4 shows.
    // CurrentMission is the level + 1 in each row.
    const Case cases[] = {{2, 7, 3, 4}, {0, 0, 1, 0}, {0, 5, 1, 2}, {4, 5, 5, 6}, {4, 4, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " Tank1 " +
                     std::to_string(c.tank1Before));
        PrefStore::SetInt("Tank1", c.tank1Before);
        LoadAndPlay(c.level);
        Dialogs().Dia_Success();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.level + 1);
        EXPECT_EQ(PrefStore::GetInt("CurrentMission"), c.currentMission);
        EXPECT_EQ(PrefStore::GetInt("Tank1"), c.tank1);
    }
}

TEST_F(DialogsTest, TimeUpClearsTheInventoryFlagAndStopsOnlyItsOwnSequences) {
    LoadAndPlay(1);
    ASSERT_TRUE(Active("Canvas/Instruction_Panel"));  // the controller's Insrt_OFF runs
    // Stored as 1 first, so that the 0 read afterwards proves the dialog wrote it.
    PrefStore::SetInt("InventoryStoredToLoad", 1);
    Dialogs().Dia_TimesUp();
    EXPECT_EQ(PrefStore::GetInt("InventoryStoredToLoad"), 0);
    EXPECT_TRUE(Active("Canvas/TimeUp"));
    EXPECT_FALSE(Active("Canvas/PauseBtn"));
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_TRUE(Logged("Mission TimeUPPP"));
    // The dialog has stopped time, and the controller's sequence needs running time to finish. If
    // the dialog had stopped that sequence as well, the panel would still be on after 5.1 seconds.
    world->SetTimeScale(1);
    Seconds(5.1);
    EXPECT_FALSE(Active("Canvas/Instruction_Panel"));
}

TEST_F(DialogsTest, BannerCallsFollowTheDialogs) {
    struct Case {
        const char* name;
        std::function<void(KQ27_Panels_Handler&)> run;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> endOfPlay = {"showBanner2", "showAd", "hideBanner",
                                                "showBigBanner"};
    // Whole lists are compared, so order and repeats count as well as names. An empty list means
    // that the call must reach no ad function, as with Btn_Restart.
    const Case cases[] = {
        {"paused", [](KQ27_Panels_Handler& d) { d.Dia_Paused(); }, endOfPlay},
        {"resume",
         [](KQ27_Panels_Handler& d) { d.Dia_Resume(); },
         {"hideBanner2", "hideBigBanner", "showBanner"}},
        {"resume button",
         [](KQ27_Panels_Handler& d) { d.Btn_Resume(); },
         {"hideBanner2", "hideBigBanner", "showBanner"}},
        {"main", [](KQ27_Panels_Handler& d) { d.Btn_Main(); }, {"hideBigBanner", "showBanner"}},
        {"next", [](KQ27_Panels_Handler& d) { d.Btn_Next(); }, {"hideBigBanner", "showBanner"}},
        {"retry", [](KQ27_Panels_Handler& d) { d.Dia_Restart_Custom(); }, {"showBanner"}},
        {"restart", [](KQ27_Panels_Handler& d) { d.Btn_Restart(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadAndPlay(1);
        // Loading and starting the level may leave ad calls of their own, which must not mix with
        // those of the case.
        engine::Trace::Clear();
        c.run(Dialogs());
        EXPECT_EQ(AdCalls(), c.calls);
        Frames(1);  // a main-menu request takes effect before the next case loads
    }
}

TEST_F(DialogsTest, PauseAndResumeSwitchTheControls) {
    LoadAndPlay(1);
    // The mobile controls are hidden by disabling their canvas component, so the test reads
    // Enabled and not the object's active flag. The pointer can be kept because this test does not
    // reload.
    auto* mobile = Obj("Canvas/MobileControls")->GetComponent<engine::Canvas>();
    ASSERT_TRUE(mobile->Enabled());
    Dialogs().Dia_Paused();
    EXPECT_TRUE(Active("Canvas/Paused"));
    EXPECT_FALSE(Active("Canvas/PauseBtn"));
    EXPECT_FALSE(Active("Canvas/GameControls"));
    EXPECT_FALSE(mobile->Enabled());
    EXPECT_EQ(OneShots("click"), 1);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0);

    Dialogs().Dia_Resume();
    EXPECT_FALSE(Active("Canvas/Paused"));
    EXPECT_TRUE(Active("Canvas/PauseBtn"));
    EXPECT_TRUE(Active("Canvas/GameControls"));
    EXPECT_TRUE(mobile->Enabled());
    EXPECT_TRUE(Logged("HB Resume"));
}

}  // namespace
}  // namespace mission_test
