#include <string>
#include <vector>

#include "game/camera/camcontroller.h"
#include "kit/camera/SmoothFollowCamera.h"
#include "kit/character/CharacterKitHooks.h"
#include "tests/game/mission/ControllerTestScene.h"

namespace mission_test {
namespace {

using engine::PrefStore;

// Adds the two ways a level ends, and access to the player's health, to the scene fixture. These
// helpers look up the current scene's objects, so they need "Game_Play" to be loaded.
class ControllerTest : public MissionScene {
  protected:
    // The player's character is killed the way the kit's motor learns it.
    void KillPlayer() { world->SendMessage(Obj("Player"), "OnDead"); }

    // The last objective of the level is done (one Secure objective per level).
    void WinLevel() {
        // The success dialog opens 1.5 game seconds after the last objective, so 1.6 seconds ends
        // just past it. This relies on time scale 1; at the 0.3 a finished kill objective leaves,
        // the same wait takes about 5 seconds.
        Objectives().Progressed();
        Seconds(1.6);
    }

    // Dereferences the result of HealthField directly, which relies on Build giving "Player" the
    // health component with both fields.
    float PlayerHealth() { return *HealthField(*Obj("Player"), "Health"); }
    float PlayerMaxHealth() { return *HealthField(*Obj("Player"), "MaxHealth"); }
};

// Runs the start by hand instead of through LoadAndPlay, because the Play button, state and
// description have to be checked between the steps. Level 2 is expected to raise health to 1500,
// level 4 to 4000, and level 3 to hide the train.
TEST_F(ControllerTest, StartOfPlayByLevel) {
    struct Case {
        int level;
        int levels;
        float allowance;  // the clock after Play
        float health;     // the player's Health and MaxHealth after Play
        bool trainStays;
        bool playShownAfterIntro;
    };
    const Case cases[] = {
        {0, 10, 60, 80, true, false},   {2, 10, 80, 1500, true, true}, {3, 10, 90, 80, false, true},
        {4, 10, 100, 4000, true, true}, {5, 10, 110, 80, true, true},  {9, 10, 150, 80, true, true},
        {12, 13, 45, 80, true, true},  // from 10 on the clock keeps the scene's 45
    };
    // Differs from the clock values expected on levels 0 to 9, so a level that sets its own time
    // can be told from one that keeps the scene's. The default 90 would match level 3 and hide
    // that difference.
    options.allowance = 45;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Must be set before Load, since Build reads it while the scene is loading. Level 12 needs
        // 13 entries, or its index would fall outside the list and be clamped.
        options.levels = c.levels;
        // Drops the lines of the previous case; otherwise the 1500 logged for level 2 would still
        // be found when level 3 is checked.
        engine::DebugLog::Clear();
        Load(c.level);
        EXPECT_EQ(Controller().State, GameStates::None);
        EXPECT_TRUE(Active("Canvas/PlayButton"));
        EXPECT_EQ(Obj("Canvas/Desc")->GetComponent<engine::Text>()->text,
                  "Desc " + std::to_string(c.level));

        Objectives().InitObjeiveMech();
        Controller().StartPlay();
        // After the intro's hand-over the Play button stays up on the listed levels except level
        // 0, where StartPlay leaves it hidden.
        EXPECT_EQ(Active("Canvas/PlayButton"), c.playShownAfterIntro);
        EXPECT_EQ(Controller().State, GameStates::Start);

        Controller().StartGame();
        EXPECT_TRUE(Active("Worlds/L" + std::to_string(c.level)));
        // The clock has run for the first frame before Play.
        EXPECT_NEAR(Clock().timeToCompleteLevel, c.allowance, 0.02f);
        EXPECT_EQ(Active("train"), c.trainStays);
        EXPECT_FLOAT_EQ(PlayerHealth(), c.health);
        EXPECT_FLOAT_EQ(PlayerMaxHealth(), c.health);
        // Compares with a condition instead of expecting true, so the line must appear on its own
        // level and be absent on the others.
        EXPECT_EQ(Logged("health = 1500"), c.level == 2);
        EXPECT_EQ(Logged("health = 4000"), c.level == 4);
        EXPECT_TRUE(Active("Enemies/E" + std::to_string(c.level)));
        EXPECT_TRUE(Active("Canvas/PauseBtn"));
        EXPECT_EQ(Controller().State, GameStates::Start);
    }
}

TEST_F(ControllerTest, KillCounterShowsKillsOverTheEnemiesAtStartOfPlay) {
    // Ten associated objects make the total on the right of the counter. Their entries can stay
    // empty because the test sets the kill count itself and kills no one.
    options.level = [](int) {
        Level level;
        level.All.resize(1);
        level.All[0].type = ObjectiveTypes::Kill;
        level.All[0].AsociatedObjects.resize(10);
        return level;
    };
    LoadAndPlay(1);
    // Written straight into the handler, so one more frame is needed before the text on the canvas
    // follows it.
    Objectives().enemies_killedd = 3;
    Frames(1);
    EXPECT_EQ(Obj("Canvas/Kills")->GetComponent<engine::Text>()->text, "3/10");
}

TEST_F(ControllerTest, HowToPlayPanelShowsForFiveGameSecondsOnTheFirstStartOnly) {
    LoadAndPlay(1);
    EXPECT_TRUE(Active("Canvas/Instruction_Panel"));
    // 4.9 seconds leaves the panel up and 0.2 more makes 5.1, so the two checks enclose the
    // five-second mark. The preference is written when the panel closes, not when it opens.
    Seconds(4.9);
    EXPECT_TRUE(Active("Canvas/Instruction_Panel"));
    EXPECT_EQ(PrefStore::GetInt("Instruction"), 0);
    Seconds(0.2);
    EXPECT_FALSE(Active("Canvas/Instruction_Panel"));
    EXPECT_EQ(PrefStore::GetInt("Instruction"), 1);

    // Loading again keeps the preferences, so the 1 stored under "Instruction" is what holds the
    // panel back this time.
    LoadAndPlay(1);
    EXPECT_FALSE(Active("Canvas/Instruction_Panel"));
}

TEST_F(ControllerTest, PlayerDeathOpensTheFailureDialogThreeGameSecondsLater) {
    LoadAndPlay(1);
    KillPlayer();
    // The delay is checked at 2.9 and again at 3.05 seconds. Until the dialog opens the state
    // stays Start, so a dead player alone does not pause the controller.
    Seconds(2.9);
    EXPECT_FALSE(Active("Canvas/Failed"));
    EXPECT_EQ(Controller().State, GameStates::Start);
    Seconds(0.15);
    EXPECT_TRUE(Active("Canvas/Failed"));
    EXPECT_EQ(Controller().State, GameStates::Paused);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0);
    EXPECT_FALSE(Obj("Canvas/MobileControls")->GetComponent<engine::Canvas>()->Enabled());
    // One line means the failure path ran once for this death.
    EXPECT_EQ(LogCount("Level Failed here Called in game manager"), 1);
}

TEST_F(ControllerTest, NothingFiresWhileAPauseDialogHoldsTime) {
    LoadAndPlay(1);
    KillPlayer();
    // The death's three-second delay is split around the pause: 1 second before it, 10 while time
    // is held and 1.9 after it give 2.9 game seconds, still too early. The last 0.2 brings it to
    // 3.1 and the dialog opens.
    Seconds(1);
    Controller().OnTapPause();
    EXPECT_TRUE(Active("Canvas/Paused"));
    Seconds(10);
    EXPECT_FALSE(Active("Canvas/Failed"));
    Controller().OnTapResume();
    EXPECT_FALSE(Active("Canvas/Paused"));
    Seconds(1.9);
    EXPECT_FALSE(Active("Canvas/Failed"));
    Seconds(0.2);
    EXPECT_TRUE(Active("Canvas/Failed"));
}

TEST_F(ControllerTest, SuccessDialogOpensOneAndAHalfGameSecondsAfterTheLastObjective) {
    // A completed kill objective leaves the time scale at 0.3, which stretches the wait.
    struct Case {
        ObjectiveTypes type;
        int expectedFrames;  // 60 per real second
    };
    // The wait is 1.5 game seconds in both cases. At scale 1 that is 1.5 x 60 = 90 frames; at
    // scale 0.3 it is 1.5 / 0.3 = 5 real seconds, or 300 frames.
    for (const Case& c : {Case{ObjectiveTypes::Secure, 90}, Case{ObjectiveTypes::Kill, 300}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Holds the case by reference, which works because Build calls it during the load in this
        // same pass of the loop.
        options.level = [&c](int) {
            Level level;
            level.All.resize(1);
            level.All[0].type = c.type;
            level.All[0].AsociatedObjects.resize(1);
            return level;
        };
        LoadAndPlay(1);
        if (c.type == ObjectiveTypes::Kill) {
            // The objective has a single associated object, so one kill completes it and brings on
            // the slow motion.
            Objectives().EnemyKilled();
            EXPECT_FLOAT_EQ(world->TimeScale(), 0.3f);
        } else {
            Objectives().Progressed();
        }
        EXPECT_FALSE(Active("Canvas/PauseBtn"));
        // Steps until the dialog is active and gives the number of frames taken, or no value if
        // 1000 frames pass first. The ASSERT below must come before the value is read.
        const auto frames = engine::test::StepUntil(
            *world, [this] { return Obj("Canvas/Success")->ActiveSelf(); }, 1000);
        ASSERT_TRUE(frames.has_value());
        EXPECT_NEAR(*frames, c.expectedFrames, 1);
        EXPECT_EQ(Controller().State, GameStates::Paused);
        EXPECT_FLOAT_EQ(world->TimeScale(), 0);
    }
}

// Winning level 3 with "Unlocked" at 3 moves both the unlock and the current mission to 4.
// Replaying level 1 with 4 unlocked moves just the current mission, to 2.
TEST_F(ControllerTest, WinRecordsUnlockAndCurrentMission) {
    struct Case {
        int level;
        int unlockedBefore;
        int unlocked;
        int currentMission;
        bool nextShown;
    };
    const Case cases[] = {
        {3, 3, 4, 4, true},
        {1, 4, 4, 2, true},  // an old level again leaves "Unlocked"
        {0, 0, 1, 1, true},
        {9, 9, 9, 9, false},  // the last level tests 8 and keeps the index
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Set anew for each case, since the win of the case before has already changed the stored
        // value.
        PrefStore::SetInt("Unlocked", c.unlockedBefore);
        LoadAndPlay(c.level);
        WinLevel();
        EXPECT_TRUE(Active("Canvas/Success"));
        EXPECT_EQ(PrefStore::GetInt("Unlocked"), c.unlocked);
        EXPECT_EQ(PrefStore::GetInt("CurrentMission"), c.currentMission);
        // The static index and the saved "CurrentMission" have to agree after a win, because the
        // next scene load starts from the index.
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.currentMission);
        EXPECT_EQ(Active("Canvas/Success/Next"), c.nextShown);
    }
}

TEST_F(ControllerTest, RestartAfterWinReplaysTheWonLevel) {
    // Level 9 is the last: its win already took 1 off before the dialog's increment.
    for (int level : {3, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LoadAndPlay(level);
        WinLevel();
        // Leaves out the scenes loaded so far, so that the list checked below holds just the
        // restart's own reload.
        engine::Trace::Clear();
        // Any value other than 0 will do; it shows that the restart writes the 0 and does not
        // merely find it there.
        PrefStore::SetInt("InventoryStoredToLoad", 5);
        Controller().OnTapRestartAfterSuccess();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, level);
        EXPECT_EQ(PrefStore::GetInt("CurrentMission"), level);
        EXPECT_EQ(PrefStore::GetInt("InventoryStoredToLoad"), 0);
        EXPECT_FLOAT_EQ(world->TimeScale(), 1);
        Frames(2);  // the reload, then the new scene's starts
        EXPECT_EQ(ScenesLoaded(), std::vector<std::string>{"Game_Play"});
        EXPECT_EQ(Obj("Canvas/Desc")->GetComponent<engine::Text>()->text,
                  "Desc " + std::to_string(level));
    }
}

TEST_F(ControllerTest, ALastLevelWinReportedTwiceStepsTheIndexOnce) {
    // A second report of the same win (an advance after the last objective), before the
    // dialog opens or while it shows, must not take the index down again.
    for (bool afterDialog : {false, true}) {
        SCOPED_TRACE(afterDialog ? "while the dialog shows" : "before the dialog");
        PrefStore::SetInt("Unlocked", 9);
        LoadAndPlay(9);
        Objectives().Progressed();
        if (afterDialog)
            Seconds(1.6);
        Controller().OnSuccessAfter(true);
        Seconds(1.6);
        ASSERT_TRUE(Active("Canvas/Success"));
        EXPECT_EQ(PrefStore::GetInt("CurrentMission"), 9);
        EXPECT_EQ(PrefStore::GetInt("Unlocked"), 9);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, 9);
        Controller().OnTapRestartAfterSuccess();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, 9);
        EXPECT_EQ(PrefStore::GetInt("CurrentMission"), 9);
        Frames(2);
    }
}

// The win has already moved the index, so Next mostly keeps it: winning 1 gives 2. Winning 8 gives
// 9, which wraps to 0, and winning 9 stays at 9 and wraps as well.
TEST_F(ControllerTest, NextWrapsFromNineAndLoadsTheMainMenu) {
    struct Case {
        int won;
        int indexAfterNext;
        float health;  // set for the index Next prepares
    };
    // Level 4's 4000 comes from its own start of play; 1 and 3 get theirs from Next.
    const Case cases[] = {{8, 0, 80}, {4, 5, 4000}, {9, 0, 80}, {1, 2, 1500}, {3, 4, 4000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("won " + std::to_string(c.won));
        LoadAndPlay(c.won);
        WinLevel();
        // Cleared after the win so that the lines gathered below come from Next.
        engine::DebugLog::Clear();
        engine::Trace::Clear();
        Controller().OnTapNext();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.indexAfterNext);
        EXPECT_FALSE(Active("Canvas/Success"));
        // The old scene is still in place here, because the menu load that Next asks for takes
        // effect on the next frame. Health must therefore be read before Frames(1).
        EXPECT_FLOAT_EQ(PlayerHealth(), c.health);
        EXPECT_FLOAT_EQ(PlayerHealth(), PlayerMaxHealth());
        // The mission handler's intro step leaves the time scale at 1.
        EXPECT_FLOAT_EQ(world->TimeScale(), 1);
        // Picks the exact line "HB Bnext" and those starting with "next_" out of the log, so that
        // other messages don't matter while the order of these four still does.
        std::vector<std::string> next;
        for (const std::string& line : engine::DebugLog::Entries()) {
            if (line.rfind("next_", 0) == 0 || line == "HB Bnext")
                next.push_back(line);
        }
        EXPECT_EQ(next, (std::vector<std::string>{"HB Bnext", "next_0", "next_1", "next_2"}));
        Frames(1);
        EXPECT_EQ(world->ActiveSceneName(), "Main_Menu");
        world->LoadSceneNow("Game_Play");
    }
}

// Level 8 leads to index 0, where the walk starts: num becomes 1, the camera follows the first
// point and the Play button is hidden. Level 4 leads to 5, where the walk just receives the level.
TEST_F(ControllerTest, NextHandsTheLevelToTheCameraWalk) {
    struct Case {
        int won;
        int currentLevel;
        bool walks;
    };
    for (const Case& c : {Case{8, 0, true}, Case{4, 5, false}}) {
        SCOPED_TRACE("won " + std::to_string(c.won));
        LoadAndPlay(c.won);
        // As in the scene: the walk sits, disabled, on the object tagged "camcontrol".
        engine::SceneObject* camControl = world->CreateObject("CamControl");
        camControl->SetTag("camcontrol");
        auto* walk = camControl->AddComponent<camcontroller>();
        walk->SetEnabled(false);
        engine::SceneObject* introCam = world->CreateObject("IntroCam");
        auto* follow = introCam->AddComponent<SmoothFollowCamera>();
        engine::SceneObject* point = world->CreateObject("WalkPoint");
        walk->introcam = introCam;
        walk->camposition = {point, world->CreateObject("WalkPoint2")};
        WinLevel();
        // Remembered before Next, so the case without a walk can check that the button is left as
        // it was.
        const bool playShown = Active("Canvas/PlayButton");
        Controller().OnTapNext();
        EXPECT_EQ(walk->currentLevel, c.currentLevel);
        EXPECT_EQ(walk->num, c.walks ? 1 : 0);
        EXPECT_EQ(follow->target.Get(), c.walks ? point : nullptr);
        EXPECT_EQ(Active("Canvas/PlayButton"), c.walks ? false : playShown);
        // Lets the pending menu load run, so that it does not fall into the next case.
        Frames(1);
    }
}

TEST_F(ControllerTest, RetryAfterFailure) {
    // Only objectives 1 and 2 of level 0 respawn in place; every other retry reloads.
    struct Case {
        int level;
        int progress;
        bool inPlace;
    };
    // The last two cases each break one condition: level 0 with no progress, and progress 1 on a
    // level other than 0. Both must reload the scene.
    const Case cases[] = {{0, 1, true}, {0, 2, true}, {0, 0, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " objective " +
                     std::to_string(c.progress));
        LoadAndPlay(c.level);
        // The handler's level and progress are written directly, since the default levels have one
        // objective and playing could not reach progress 2.
        Objectives().currentLevel = c.level;
        Objectives().Progress = c.progress;
        *HealthField(*Obj("Player"), "Health") = 0;
        // The scene builds both effects disabled. Turning them on here gives the checks after the
        // retry something to prove.
        Obj("MainCamera")->GetComponent<engine::GreyscaleEffect>()->SetEnabled(true);
        Obj("MainCamera")->GetComponent<engine::BlurEffect>()->SetEnabled(true);
        KillPlayer();
        Seconds(3.1);
        ASSERT_TRUE(Active("Canvas/Failed"));
        // From here the log, loaded scenes and sounds count from the retry onward; the failure
        // sound of the first death is left out.
        engine::DebugLog::Clear();
        engine::Trace::Clear();

        Controller().RestartOnFail();
        Frames(1);
        EXPECT_EQ(Logged("here"), c.inPlace && c.progress == 1);
        EXPECT_FLOAT_EQ(world->TimeScale(), 1);
        if (!c.inPlace) {
            EXPECT_EQ(ScenesLoaded(), std::vector<std::string>{"Game_Play"});
            continue;
        }
        // An in-place retry keeps the same scene, so the dialog, controls, motor and health have
        // to be put back by hand, while the objective's progress must survive.
        EXPECT_TRUE(ScenesLoaded().empty());
        EXPECT_FALSE(Active("Canvas/Failed"));
        EXPECT_TRUE(Active("Canvas/PauseBtn"));
        EXPECT_TRUE(Active("Canvas/GameControls"));
        EXPECT_EQ(Controller().State, GameStates::Start);
        EXPECT_TRUE(Obj("Player")->GetComponent<CharacterMotor>()->IsAlive());
        EXPECT_FLOAT_EQ(PlayerHealth(), PlayerMaxHealth());
        EXPECT_EQ(Objectives().Progress, c.progress);
        // Decided: the retry re-arms the failure dialog and clears the death's screen.
        EXPECT_FALSE(Obj("MainCamera")->GetComponent<engine::GreyscaleEffect>()->Enabled());
        EXPECT_FALSE(Obj("MainCamera")->GetComponent<engine::BlurEffect>()->Enabled());
        // Dying again proves that the failure path can run a second time in the same scene. Its
        // sound is counted once because the trace was cleared before the retry.
        KillPlayer();
        Seconds(3.1);
        EXPECT_TRUE(Active("Canvas/Failed"));
        EXPECT_EQ(OneShots("lvlFail"), 1);
    }
}

// Counts show which calls reopen the success dialog and which of them bring an ad. The values a
// win stores must stay as the first win left them, however often the dialog comes back.
TEST_F(ControllerTest, RateDialogReopensTheSuccessDialogWithoutRecordingTheWinAgain) {
    PrefStore::SetInt("Unlocked", 3);
    PrefStore::SetInt("Tank1", 9);
    PrefStore::SetString("BundleIdentifier", "com.example.game");
    LoadAndPlay(3);
    WinLevel();
    ASSERT_EQ(PrefStore::GetInt("CurrentMission"), 4);
    ASSERT_EQ(PrefStore::GetInt("Tank1"), 5);
    ASSERT_EQ(Interstitials(), 1);

    Controller().OnSuccessRate();
    EXPECT_TRUE(Active("Canvas/RateUs"));
    for (int later = 1; later <= 3; ++later) {
        Controller().OnLater();
        EXPECT_FALSE(Active("Canvas/RateUs"));
        EXPECT_EQ(PrefStore::GetInt("RateSeen"), later);
    }
    // One ad came with the win and one with each of the three OnLater calls, 1 + 3 = 4. OnRated
    // adds none, so the count is still 4 further down.
    EXPECT_EQ(Interstitials(), 4);

    Controller().OnSuccessRate();
    Controller().OnRated();
    EXPECT_FALSE(Active("Canvas/RateUs"));
    EXPECT_TRUE(Active("Canvas/Success"));
    EXPECT_EQ(PrefStore::GetInt("Rated"), 1);
    EXPECT_EQ(Interstitials(), 4);
    EXPECT_FALSE(KQ27_Panels_Handler::rateUsFlag);
    // Counts link entries as well as checking their target, since a loop over no entries would
    // pass without testing anything.
    int links = 0;
    for (const auto& entry : engine::Trace::Entries()) {
        if (entry.value("kind", "") == "link") {
            ++links;
            EXPECT_EQ(entry.value("url", ""), "market://details?id=com.example.game");
        }
    }
    EXPECT_EQ(links, 1);

    // The success path logs once for the win, three times for OnLater and once for OnRated, 1 + 3
    // + 1 = 5. The checks after it show that the repeats did not advance the level or write the
    // stored values again.
    EXPECT_EQ(LogCount("Mission Successs"), 5);
    EXPECT_EQ(PrefStore::GetInt("Unlocked"), 4);
    EXPECT_EQ(PrefStore::GetInt("CurrentMission"), 4);
    EXPECT_EQ(PrefStore::GetInt("Tank1"), 5);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
}

TEST_F(ControllerTest, RateCheckOnlyLogsForLevelZero) {
    struct Case {
        int level;
        int rateSeen;
        int rated;
        bool logged;
    };
    // The line is expected on level 0 with "Rated" at 0 and "RateSeen" at 0 or 1. The other cases
    // change one value each: seen 2, rated 1, or level 1.
    const Case cases[] = {
        {0, 0, 0, true}, {0, 1, 0, true}, {0, 2, 0, false}, {0, 0, 1, false}, {1, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seen " + std::to_string(c.rateSeen) +
                     " rated " + std::to_string(c.rated));
        PrefStore::SetInt("RateSeen", c.rateSeen);
        PrefStore::SetInt("Rated", c.rated);
        LoadAndPlay(c.level);
        engine::DebugLog::Clear();
        // Called without winning first, because a win would move the index off the level under
        // test.
        Controller().OnSuccessAfter();
        EXPECT_EQ(Logged("rateShow"), c.logged);
        EXPECT_FALSE(Active("Canvas/RateUs"));
    }
}

TEST_F(ControllerTest, LevelIndexOutsideTheLevelsIsClampedToTheLast) {
    // 10 is the first index past the ten entries, 57 lies far beyond, and -3 shows that a negative
    // index also goes to the last level, not to the first.
    for (int stored : {10, 57, -3}) {
        SCOPED_TRACE(stored);
        engine::DebugLog::Clear();
        Load(stored);
        EXPECT_EQ(LogCount("Kq27_Game_Controller: level index " + std::to_string(stored) +
                           " is outside Levels (10 entries); playing level 9"),
                  1);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, 9);
        EXPECT_EQ(Obj("Canvas/Desc")->GetComponent<engine::Text>()->text, "Desc 9");
        Objectives().InitObjeiveMech();
        Controller().StartPlay();
        Controller().StartGame();
        EXPECT_TRUE(Active("Worlds/L9"));
        EXPECT_FLOAT_EQ(Clock().timeToCompleteLevel, 150);
    }
    // The valid index 9 is the counterpart: it plays the same level but must not log the message.
    engine::DebugLog::Clear();
    Load(9);
    for (const std::string& line : engine::DebugLog::Entries()) {
        EXPECT_EQ(line.find("outside Levels"), std::string::npos) << line;
    }
}

// Follows the kit's pause through the controller's states: None and Start let it move, while the
// pause and failure dialogs stop it.
TEST_F(ControllerTest, KitStandsStillWhileTheControllerIsPaused) {
    EXPECT_FALSE(CharacterKitHooks::Paused());
    Load(1);
    EXPECT_FALSE(CharacterKitHooks::Paused());  // None
    Controller().StartPlay();
    EXPECT_FALSE(CharacterKitHooks::Paused());
    Controller().OnTapPause();
    EXPECT_TRUE(CharacterKitHooks::Paused());
    Controller().OnTapResume();
    EXPECT_FALSE(CharacterKitHooks::Paused());
    Controller().OnFail();
    EXPECT_TRUE(CharacterKitHooks::Paused());
    // Leaves while the controller is still paused. With its instance gone the kit must not stay
    // frozen, or characters in a later scene would stand still.
    world->LoadSceneNow("Main_Menu");
    EXPECT_EQ(Kq27_Game_Controller::instance, nullptr);
    EXPECT_FALSE(CharacterKitHooks::Paused());
}

TEST_F(ControllerTest, EnemyDeathCountsOnceAndRemovesTheBody) {
    // Two enemies keep the objective open after one kill. Completing it would drop the time scale
    // to 0.3 and stretch the delays measured below.
    options.level = [](int) {
        Level level;
        level.All.resize(2);
        level.All[0].type = ObjectiveTypes::Kill;
        level.All[0].AsociatedObjects.resize(2);
        return level;
    };
    LoadAndPlay(1);
    engine::SceneObject* enemy = world->CreateObject("Soldier");
    enemy->AddComponent<AIController>();
    auto* motor = enemy->AddComponent<CharacterMotor>();
    engine::SceneObject* marker = world->CreateObject("Marker", enemy);
    motor->minimapMarker = marker;
    motor->deadBodyLayer = 9;
    // Tests false once the object is destroyed, which a plain pointer could not show.
    const engine::ObjectRef enemyRef(enemy);

    world->SendMessage(enemy, "OnDead");
    // A repeated death message must not count as a second kill: the tally stays at 1 and one of
    // the two enemies is left.
    world->SendMessage(enemy, "OnDead");
    EXPECT_EQ(Objectives().enemies_killedd, 1);
    EXPECT_EQ(Objectives().Enemies, 1);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_FALSE(Active("Canvas/Failed"));
    // Two delays run from the death. The layer changes between 2.9 and 3.1 seconds, and the body
    // is removed between 4.9 and 5.1.
    Seconds(2.9);
    EXPECT_EQ(enemy->Layer(), 0);
    Seconds(0.2);
    EXPECT_EQ(enemy->Layer(), 9);
    Seconds(1.8);
    EXPECT_TRUE(enemyRef);
    Seconds(0.2);
    EXPECT_FALSE(enemyRef);
}

TEST_F(ControllerTest, MainMenuAndQuit) {
    LoadAndPlay(1);
    // Pausing first makes the time scale check meaningful, since going to the menu has to release
    // the time the dialog holds.
    Controller().OnTapPause();
    Controller().OnTapMain();
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);
    EXPECT_TRUE(Logged("HB BHome"));
    Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), "Main_Menu");

    world->LoadSceneNow("Game_Play");
    // Quitting during play is expected to store 1 under "InventoryStoredToLoad", the key that a
    // restart after a win sets to 0.
    world->Quit();
    EXPECT_EQ(PrefStore::GetInt("InventoryStoredToLoad"), 1);
}

}  // namespace
}  // namespace mission_test
