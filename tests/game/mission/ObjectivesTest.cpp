/*
 * Checks the objective handler on small levels built in code: counting kills, spawning and tuning
 * enemies, fading between objectives, tearing down what is finished and handing the level over at
 * its end. A test fills a vector of levels, passes it to Build with the level to play, and calls
 * InitObjeiveMech to set up the first objective. After that either Progressed or the last kill of
 * a Kill objective moves Progress on at once, while the scene's objects change later, when the
 * fade has covered the screen. Many checks depend on that gap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/mission/ObjectivesFixture.h"

namespace mission_test {
namespace {

using engine::Quaternion;

// Kills are ignored while the current objective is of another type. Entering the Kill objective
// sets Enemies to its three entries; two kills give 2 killed and 1 left, and the third completes
// the objective and advances by itself.
TEST_F(ObjectivesTest, KillsCountOnlyDuringAKillObjective) {
    std::vector<Level> levels = Filler(2);
    levels[0].All = {Make(ObjectiveTypes::Secure, {Placed(Place("Hut"))}),
                     Make(ObjectiveTypes::Kill, {Spawned(), Spawned(), Spawned()}),
                     Make(ObjectiveTypes::Secure)};
    Build(std::move(levels), 0);
    objectives->InitObjeiveMech();

    objectives->EnemyKilled();
    objectives->EnemyKilled();
    EXPECT_EQ(objectives->Enemies, 0);
    EXPECT_EQ(objectives->enemies_killedd, 0);

    AdvanceAndSettle();
    ASSERT_EQ(objectives->Progress, 1);
    EXPECT_EQ(objectives->Enemies, 3);

    objectives->EnemyKilled();
    objectives->EnemyKilled();
    EXPECT_EQ(objectives->enemies_killedd, 2);
    EXPECT_EQ(objectives->Enemies, 1);
    EXPECT_EQ(LogCount("Objevtive Complete Kill"), 0u);
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);
    EXPECT_FALSE(vignette->Enabled());

    objectives->EnemyKilled();
    EXPECT_EQ(objectives->enemies_killedd, 3);
    EXPECT_EQ(objectives->Enemies, 0);
    EXPECT_EQ(LogCount("Objevtive Complete Kill"), 1u);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0.3f);
    EXPECT_TRUE(vignette->Enabled());
    // Progress has already moved on although the fade has only begun. The other log line stays
    // absent because an objective still follows; it belongs to a Kill that ends the level.
    EXPECT_EQ(objectives->Progress, 2);
    EXPECT_TRUE(Fading());
    EXPECT_EQ(LogCount("Level Complete Kill"), 0u);

    // The counter's text is read after a frame has run, unlike the fields above, which change
    // inside the call.
    engine::test::Step(*world);
    EXPECT_EQ(killedText->text, "3");
    SettleFade();
    objectives->EnemyKilled();  // a Secure objective again
    EXPECT_EQ(objectives->enemies_killedd, 3);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0.3f) << "nothing here undoes the slow motion";
}

// What a spawned copy should carry for one mode and level. The log list is compared whole, so an
// extra message fails the case too. When spawns is false the distances are never read and their
// zeros mean nothing.
struct SpawnCase {
    const char* mode;
    int32_t level;
    bool spawns;
    float sight, notice, friendHurt, minStand;
    std::vector<std::string> log;
};

// The mode is matched exactly: "hard" in lower case fits no branch, so nothing is spawned, the
// placed gate stays off and nothing is logged, yet Enemies is still 2. In Medium the minimum stand
// distance also depends on the level, 30 at level 0 and 10 at level 1.
TEST_F(ObjectivesTest, FirstObjectiveSpawnsWithTheDifficultysDistances) {
    const SpawnCase cases[] = {
        {"Easy", 1, true, 15, 10, 10, 5, {"Game In Easy ModeEasy"}},
        {"Medium",
         1,
         true,
         25,
         10,
         10,
         10,
         {"Change Enemy values level Wise", "Game In Medium ModeMedium"}},
        {"Medium",
         0,
         true,
         25,
         10,
         10,
         30,
         {"Change Enemy values level Wise", "Game In Medium ModeMedium"}},
        {"Hard", 1, true, 30, 25, 10, 15, {"Game In Hard ModeHard"}},
        {"hard", 1, false, 0, 0, 0, 0, {}},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " at level " + std::to_string(c.level));
        TearDown();
        SetUp();
        Game_Mode::CurrentMode = c.mode;
        SceneObject* gate = Place("Gate");
        std::vector<Level> levels = Filler(3);
        levels[static_cast<size_t>(c.level)].All = {
            Make(ObjectiveTypes::Kill, {Spawned(true, {5, 0, 40}), Placed(gate)}),
            Make(ObjectiveTypes::Secure)};
        Build(std::move(levels), c.level);
        // The copy takes its position from the entry and its rotation from the entry's AObject, so
        // the turn has to be made before InitObjeiveMech spawns it.
        Entry(0, 0).AObject->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
        // Building the level may log as well; clearing here leaves just the messages of
        // InitObjeiveMech to compare.
        engine::DebugLog::Clear();
        objectives->InitObjeiveMech();

        EXPECT_EQ(objectives->Enemies, 2) << "the count does not depend on the mode";
        EXPECT_EQ(gate->ActiveSelf(), c.spawns);
        EXPECT_EQ(engine::DebugLog::Entries(), c.log);
        if (!c.spawns) {
            EXPECT_FALSE(Entry(0, 0).Instanced);
            EXPECT_EQ(world->FindAllWithTag("Enemy").size(), 0u);
            continue;
        }
        SceneObject* copy = Entry(0, 0).Instanced.Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, rifle);
        EXPECT_EQ(copy->GetTransform().Position(), (Vector3{5, 0, 40}));
        const Quaternion r = copy->GetTransform().Rotation();
        EXPECT_NEAR(r.EulerAngles().y, 45, 1e-3);
        AIController* ai = CopyAi(0, 0);
        ASSERT_NE(ai, nullptr);
        EXPECT_FLOAT_EQ(ai->sightDistance, c.sight);
        EXPECT_FLOAT_EQ(ai->noticeDistance, c.notice);
        EXPECT_FLOAT_EQ(ai->friendHurtDistance, c.friendHurt);
        EXPECT_FLOAT_EQ(ai->minStandDistance, c.minStand);
        // The first objective's spawn does not set the maximum stand distance, so the copy keeps
        // the template's value.
        EXPECT_FLOAT_EQ(ai->maxStandDistance, kTemplateMaxStand);
        EXPECT_FLOAT_EQ(rifle->GetComponent<AIController>()->sightDistance, 99)
            << "the template is left alone";
    }
}

struct LaterCase {
    const char* mode;
    int32_t level;
    float maxStand;
};

// Objectives after the first do not look at the mode: Hard and Easy both give 25, 10, 10 and 4.
// The count of 3 is two spawned entries plus the placed flag, since every entry counts as an enemy
// whether or not it is spawned.
TEST_F(ObjectivesTest, LaterObjectivesSpawnWithFixedDistancesWhateverTheMode) {
    // Level 4 (maximum stand 10) is in LevelFourTunesTheFortressGarrison.
    const LaterCase cases[] = {{"Hard", 1, 20}, {"Easy", 3, 20}};
    for (const LaterCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " at level " + std::to_string(c.level));
        TearDown();
        SetUp();
        Game_Mode::CurrentMode = c.mode;
        SceneObject* flag = Place("Flag");
        std::vector<Level> levels = Filler(5);
        levels[static_cast<size_t>(c.level)].All = {
            Make(ObjectiveTypes::Secure),
            Make(ObjectiveTypes::Kill, {Spawned(true, {1, 0, 2}), Spawned(), Placed(flag)}),
            Make(ObjectiveTypes::Secure)};
        Build(std::move(levels), c.level);
        objectives->InitObjeiveMech();
        AdvanceAndSettle();

        EXPECT_EQ(objectives->Enemies, 3);
        EXPECT_TRUE(flag->ActiveSelf());
        for (size_t i = 0; i < 2; ++i) {
            AIController* ai = CopyAi(1, i);
            ASSERT_NE(ai, nullptr);
            EXPECT_FLOAT_EQ(ai->sightDistance, 25);
            EXPECT_FLOAT_EQ(ai->noticeDistance, 10);
            EXPECT_FLOAT_EQ(ai->friendHurtDistance, 10);
            EXPECT_FLOAT_EQ(ai->minStandDistance, 4);
            EXPECT_FLOAT_EQ(ai->maxStandDistance, c.maxStand);
        }
        EXPECT_EQ(Entry(1, 0).Instanced->GetTransform().Position(), (Vector3{1, 0, 2}));
    }
}

// Follows one garrison through three advances. Entries that outlive their objective are retuned
// when a later one is set up, so both the survivors and the moment of the change matter. Filler(5)
// is needed because the tuning is tied to level index 4.
TEST_F(ObjectivesTest, LevelFourTunesTheFortressGarrison) {
    Game_Mode::CurrentMode = "Hard";
    std::vector<Level> levels = Filler(5);
    std::vector<AssociatedObject> cell, gate, yard;
    for (size_t i = 0; i < 13; ++i) {
        // These six entries are exempt from teardown, and their indices are the non-zero places in
        // cellFriendHurt below. Moving one means changing both.
        const bool stays = i == 2 || i == 3 || i == 4 || i == 5 || i == 8 || i == 12;
        cell.push_back(Spawned(!stays));
    }
    // Entries 0 to 14 go when the gate objective ends; 15 and 16 stay for the check at objective
    // 3.
    for (size_t i = 0; i < 17; ++i) gate.push_back(Spawned(i < 15));
    for (size_t i = 0; i < 5; ++i) yard.push_back(Spawned());
    levels[4].All = {Make(ObjectiveTypes::Secure, cell), Make(ObjectiveTypes::Rescue, gate),
                     Make(ObjectiveTypes::Kill, yard), Make(ObjectiveTypes::Secure)};
    Build(std::move(levels), 4);
    objectives->InitObjeiveMech();
    ASSERT_EQ(world->FindAllWithTag("Enemy").size(), 13u);

    AdvanceAndSettle();  // objective 1
    // A 0 marks an entry that must be gone, not a distance of zero. The survivors get their own
    // friend-hurt distances as objective 1 is set up, while the minimum stand distance of 15 is
    // still the one Hard gave them at the start.
    const float cellFriendHurt[13] = {0, 0, 25, 15, 20, 20, 0, 0, 20, 0, 0, 0, 15};
    for (size_t i = 0; i < 13; ++i) {
        SCOPED_TRACE("cell entry " + std::to_string(i));
        AIController* ai = CopyAi(0, i);
        if (cellFriendHurt[i] == 0) {
            EXPECT_EQ(ai, nullptr) << "torn down";
            continue;
        }
        ASSERT_NE(ai, nullptr);
        EXPECT_FLOAT_EQ(ai->friendHurtDistance, cellFriendHurt[i]);
        EXPECT_FLOAT_EQ(ai->minStandDistance, 15) << "the rest stays as spawned";
    }
    for (size_t i = 0; i < 17; ++i) {
        SCOPED_TRACE("gate entry " + std::to_string(i));
        AIController* ai = CopyAi(1, i);
        ASSERT_NE(ai, nullptr);
        // The three entries 7, 8 and 9 are the exception to level 4's maximum of 10 for later
        // objectives.
        EXPECT_FLOAT_EQ(ai->maxStandDistance, (i >= 7 && i <= 9) ? 30 : 10);
        EXPECT_FLOAT_EQ(ai->friendHurtDistance, 10);
    }

    AdvanceAndSettle();  // objective 2, the yard
    EXPECT_EQ(objectives->Enemies, 5);
    EXPECT_EQ(CopyAi(1, 0), nullptr);
    ASSERT_NE(CopyAi(1, 15), nullptr);
    // Still 10 here: the two survivors are raised to 30 with objective 3, not as soon as the gate
    // is finished.
    EXPECT_FLOAT_EQ(CopyAi(1, 15)->maxStandDistance, 10);

    // The fifth kill starts the advance itself, so the test waits for the fade and must not call
    // Progressed again, which would skip an objective.
    for (int i = 0; i < 5; ++i) objectives->EnemyKilled();
    SettleFade();  // objective 3
    ASSERT_EQ(objectives->Progress, 3);
    EXPECT_FLOAT_EQ(CopyAi(1, 15)->maxStandDistance, 30);
    EXPECT_FLOAT_EQ(CopyAi(1, 16)->maxStandDistance, 30);
    EXPECT_EQ(CopyAi(2, 0), nullptr);
    EXPECT_EQ(ErrorsAbout("Pexari_ObjectiveHandler"), std::vector<std::string>{});
}

// Entering a Rescue puts weapon 0 in hand and sets Carry; leaving it restores the weapon held
// before. The level has two Rescues, one left through a fade and one that ends the level, as both
// ways out have to give the weapon back.
TEST_F(ObjectivesTest, SecureThenRescueCarriesAndGivesTheWeaponBack) {
    std::vector<Level> levels = Filler(2);
    levels[0].All = {Make(ObjectiveTypes::Secure), Make(ObjectiveTypes::Rescue),
                     Make(ObjectiveTypes::Kill, {Spawned()}), Make(ObjectiveTypes::Secure),
                     Make(ObjectiveTypes::Rescue)};
    Build(std::move(levels), 0);
    objectives->InitObjeiveMech();
    ASSERT_EQ(motor->CurrentWeaponIndex(), kHeldWeapon);

    AdvanceAndSettle();  // into the Rescue
    EXPECT_EQ(motor->CurrentWeaponIndex(), 0);
    EXPECT_TRUE(animator->GetBool("Carry"));

    AdvanceAndSettle();  // out of it
    EXPECT_EQ(motor->CurrentWeaponIndex(), kHeldWeapon);
    EXPECT_FALSE(animator->GetBool("Carry"));

    objectives->EnemyKilled();  // leaving a Kill changes nothing
    SettleFade();
    EXPECT_EQ(motor->CurrentWeaponIndex(), kHeldWeapon);
    EXPECT_FALSE(animator->GetBool("Carry"));

    // A weapon other than kHeldWeapon shows that the second Rescue remembers what is held on
    // entering it, not what the first one stored.
    motor->SelectWeapon(3);
    AdvanceAndSettle();  // Secure -> the closing Rescue
    EXPECT_EQ(motor->CurrentWeaponIndex(), 0);
    EXPECT_TRUE(animator->GetBool("Carry"));

    // No fade follows the last objective, so the weapon must be back as soon as the call returns.
    objectives->Progressed();  // the level ends on the Rescue
    EXPECT_FALSE(Fading());
    EXPECT_EQ(motor->CurrentWeaponIndex(), 3);
    EXPECT_FALSE(animator->GetBool("Carry"));
}

// Moving the player and turning the camera are separate: InitObjeiveMech places the player at the
// start point, and Player_RotY brings the start point's 120 degrees into the camera's horizontal
// angle. The second objective shows that a later advance moves the player too and applies its
// enable and disable lists, here with Use set.
TEST_F(ObjectivesTest, StartPointMovesThePlayerAndTurnsTheCamera) {
    SceneObject* start = Place("Start", true, {7, 0, -3});
    start->GetTransform().SetLocalEulerAngles({0, 120, 0});
    SceneObject* second = Place("Second", true, {-4, 0, 9});
    SceneObject* shown = Place("Shown");
    SceneObject* hidden = Place("Hidden", true);
    std::vector<Level> levels = Filler(2);
    levels[1].All = {Make(ObjectiveTypes::Secure), Make(ObjectiveTypes::Secure)};
    levels[1].All[0].SwitchPlayer = true;
    levels[1].All[0].PositionRef = start;
    levels[1].All[1].SwitchPlayer = true;
    levels[1].All[1].PositionRef = second;
    levels[1].All[1].Use = true;
    levels[1].All[1].AsociatedObjectsToEnable = {shown};
    levels[1].All[1].AsociatedObjectsToDisable = {hidden};
    Build(std::move(levels), 1);

    objectives->InitObjeiveMech();
    EXPECT_EQ(player->GetTransform().Position(), (Vector3{7, 0, -3}));
    objectives->Player_RotY();
    EXPECT_NEAR(camera->horizontalAngle, 120, 1e-3);

    AdvanceAndSettle();
    EXPECT_EQ(player->GetTransform().Position(), (Vector3{-4, 0, 9}));
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
}

// Each step logs alpha and then changes it by the step's time; a step that finds the limit reached
// logs it and ends that phase instead. Covering goes 0, 0.375, 0.75, 1.125, so the fourth step
// makes the switch. Uncovering goes 1.125, 0.625, 0.125, -0.375. Alpha may pass 1 and 0, and the
// next fade starts from the -0.375 left over.
TEST_F(ObjectivesTest, TheFadeIsNotClampedAndTheNextFadeStartsWhereItEnded) {
    SceneObject* first = Place("First");
    SceneObject* second = Place("Second");
    std::vector<Level> levels = Filler(2);
    levels[0].All = {Make(ObjectiveTypes::Secure, {Placed(first)}),
                     Make(ObjectiveTypes::Secure, {Placed(second)}), Make(ObjectiveTypes::Secure)};
    Build(std::move(levels), 0);
    objectives->InitObjeiveMech();
    ASSERT_TRUE(first->ActiveSelf());
    engine::DebugLog::Clear();

    objectives->Progressed();
    EXPECT_TRUE(Fading());
    // Steps of 3/8 s while covering, 1/2 s while uncovering: exact in binary.
    for (int i = 0; i < 3; ++i) engine::test::Step(*world, 1, 0.375);
    EXPECT_TRUE(first->ActiveSelf()) << "still covering";
    EXPECT_FLOAT_EQ(fader->color.a, 1.125f);
    engine::test::Step(*world, 1, 0.375);
    EXPECT_FALSE(first->ActiveSelf()) << "switched while covered";
    EXPECT_TRUE(second->ActiveSelf());
    for (int i = 0; i < 4; ++i) engine::test::Step(*world, 1, 0.5);
    EXPECT_FALSE(Fading());
    EXPECT_FLOAT_EQ(fader->color.a, -0.375f);
    EXPECT_EQ(engine::DebugLog::Entries(),
              (std::vector<std::string>{"in: 0", "in: 0.375", "in: 0.75", "in: 1.125", "out: 1.125",
                                        "out: 0.625", "out: 0.125", "out: -0.375"}));

    engine::DebugLog::Clear();
    objectives->Progressed();
    // Two steps of 0.5 from -0.375 give 0.125 and then 0.625, so covering takes longer after an
    // overshoot than from 0.
    engine::test::Step(*world, 2, 0.5);
    EXPECT_EQ(engine::DebugLog::Entries(), (std::vector<std::string>{"in: -0.375", "in: 0.125"}));
    EXPECT_FLOAT_EQ(fader->color.a, 0.625f);
}

// The switch looks at Progress when the screen is covered, not when the fade was started. With two
// advances in one fade it tears down objective 1, which was never set up, and sets up objective 2,
// so objective 0's mark stays on.
TEST_F(ObjectivesTest, AnAdvanceDuringAFadeSetsUpTheObjectiveProgressThenNames) {
    std::vector<SceneObject*> marks;
    std::vector<Level> levels = Filler(2);
    levels[0].All.clear();
    for (int i = 0; i < 5; ++i) {
        marks.push_back(Place("Mark" + std::to_string(i)));
        levels[0].All.push_back(Make(ObjectiveTypes::Secure, {Placed(marks.back())}));
    }
    Build(std::move(levels), 0);
    objectives->InitObjeiveMech();

    objectives->Progressed();
    engine::test::Step(*world, 2, 0.25);  // covering, alpha 0.5
    objectives->Progressed();             // again, before the switch
    EXPECT_EQ(objectives->Progress, 2);
    // From 0.5 two steps reach 1 and the third finds it there and switches. The second advance has
    // neither reset alpha nor doubled its speed.
    engine::test::Step(*world, 3, 0.25);  // alpha reaches 1: the switch
    EXPECT_TRUE(marks[0]->ActiveSelf()) << "objective 0 is never torn down";
    EXPECT_FALSE(marks[1]->ActiveSelf());
    EXPECT_TRUE(marks[2]->ActiveSelf());

    engine::test::Step(*world, 2, 0.25);  // uncovering, alpha 0.5
    engine::DebugLog::Clear();
    objectives->Progressed();  // during the fade-out: cover again from here
    engine::test::Step(*world, 3, 0.25);
    // One line per step shows that the interrupted fade-out no longer runs beside the new fade-in.
    EXPECT_EQ(engine::DebugLog::Entries(),
              (std::vector<std::string>{"in: 0.5", "in: 0.75", "in: 1"}));
    EXPECT_FALSE(marks[2]->ActiveSelf());
    EXPECT_TRUE(marks[3]->ActiveSelf());
    SettleFade();
    EXPECT_EQ(objectives->Progress, 3);
}

// The order {2, 0, 1} gives for each play position the authored level to use. AllObjectivesTemp
// keeps the authored sequence and AllObjectives holds the reordered one, so play index 0 is
// authored level 2 and play index 1 is authored level 0.
TEST_F(ObjectivesTest, LevelsArePlayedInLevelsOrder) {
    std::vector<SceneObject*> marks;
    std::vector<Level> levels(3);
    for (size_t i = 0; i < 3; ++i) {
        marks.push_back(Place("Authored" + std::to_string(i)));
        levels[i].All = {Make(ObjectiveTypes::Secure, {Placed(marks.back())})};
    }
    Build(std::move(levels), 1, {2, 0, 1});
    ASSERT_EQ(objectives->AllObjectivesTemp.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(objectives->AllObjectivesTemp[i].All[0].AsociatedObjects[0].AObject.Get(),
                  marks[i]);
    }
    EXPECT_EQ(objectives->AllObjectives[0].All[0].AsociatedObjects[0].AObject.Get(), marks[2]);
    EXPECT_EQ(objectives->currentLevel, 1);

    objectives->InitObjeiveMech();  // play index 1 is authored level 0
    EXPECT_TRUE(marks[0]->ActiveSelf());
    EXPECT_FALSE(marks[1]->ActiveSelf());
    EXPECT_FALSE(marks[2]->ActiveSelf());
}

// One way of finishing a single-objective level. With three levels, index 2 is the last and index
// 1 has a successor.
struct EndCase {
    const char* name;
    int32_t level;  // of three
    bool byKill;
    bool last;
};

// Both ways of ending ask for OnSuccess without a fade. After the last level the index steps back
// by one, from 2 to 1, and the continue button is off; after a middle level the index stays as it
// is.
TEST_F(ObjectivesTest, TheLastObjectiveHandsTheLevelToTheController) {
    const EndCase cases[] = {{"kill, middle level", 1, true, false},
                             {"kill, last level", 2, true, true},
                             {"advance, middle level", 1, false, false},
                             {"advance, last level", 2, false, true}};
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SceneObject* cp = Place("CheckPoint");
        SceneObject* stays = Place("Stays");
        std::vector<Level> levels = Filler(3);
        levels[static_cast<size_t>(c.level)].All = {
            Make(c.byKill ? ObjectiveTypes::Kill : ObjectiveTypes::Secure,
                 {Spawned(), Placed(cp), Placed(stays, false)})};
        Build(std::move(levels), c.level);
        objectives->InitObjeiveMech();
        SceneObject* copy = Entry(0, 0).Instanced.Get();
        ASSERT_NE(copy, nullptr);

        if (c.byKill) {
            // Three kills, because the spawned copy and both placed objects are counted.
            for (int i = 0; i < 3; ++i) objectives->EnemyKilled();
            EXPECT_EQ(LogCount("Level Complete Kill"), 1u);
        } else {
            objectives->Progressed();
        }
        EXPECT_FALSE(Fading());
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.last ? c.level - 1 : c.level);
        EXPECT_EQ(continueBtn->ActiveSelf(), !c.last);
        EXPECT_TRUE(controller->IsInvoking("OnSuccess"));
        // Only an advance tears the finished objective down.
        EXPECT_EQ(cp->ActiveSelf(), c.byKill);
        EXPECT_TRUE(stays->ActiveSelf());
        // The copy is checked after a frame, by which time a destroyed one reads as null; placed
        // objects are switched off within the call and need no step.
        engine::test::Step(*world);
        EXPECT_EQ(Entry(0, 0).Instanced.Get() == nullptr, !c.byKill);
    }
}

// Pausing switches off the objects that would be torn down with the objective, so the sniper,
// placed with false, is left alone.
TEST_F(ObjectivesTest, PauseAndResumeSwitchTheKillObjectivesObjects) {
    SceneObject* squad = Place("Squad");
    SceneObject* sniper = Place("Sniper");
    std::vector<Level> levels = Filler(2);
    levels[0].All = {Make(ObjectiveTypes::Kill, {Placed(squad), Placed(sniper, false)}),
                     Make(ObjectiveTypes::Secure, {Placed(Place("Cp"))})};
    Build(std::move(levels), 0);
    objectives->InitObjeiveMech();
    ASSERT_TRUE(squad->ActiveSelf());

    objectives->Pauseenemies();
    EXPECT_FALSE(squad->ActiveSelf());
    EXPECT_TRUE(sniper->ActiveSelf());
    objectives->Resumeenemies();
    EXPECT_TRUE(squad->ActiveSelf());

    // Progress is already 1 here but no frame has run, so the squad is still on from the finished
    // objective. Pausing must go by the current objective and leave it on.
    objectives->Progressed();
    objectives->Pauseenemies();  // no longer a Kill objective
    EXPECT_TRUE(squad->ActiveSelf());
}

TEST_F(ObjectivesTest, FightAllRetunesTheFirstFourCopies) {
    std::vector<Level> levels = Filler(2);
    levels[1].All = {
        Make(ObjectiveTypes::Kill, {Spawned(), Spawned(), Spawned(), Spawned(), Spawned()})};
    Build(std::move(levels), 1);
    objectives->InitObjeiveMech();
    objectives->FightAll_No_Call();
    // Each pair is the maximum stand distance and the friend-hurt distance for the copy at that
    // index. A fifth entry is spawned to show that the tuning stops after four.
    const float expected[4][2] = {{10, 13}, {13, 15}, {60, 20}, {10, 20}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(CopyAi(0, i)->maxStandDistance, expected[i][0]);
        EXPECT_FLOAT_EQ(CopyAi(0, i)->friendHurtDistance, expected[i][1]);
    }
    EXPECT_FLOAT_EQ(CopyAi(0, 4)->maxStandDistance, kTemplateMaxStand);
}

TEST_F(ObjectivesTest, BannersShowAfterTheirDelays) {
    Build(Filler(2), 0);
    SceneObject* bannerObject = banner->Object()->Parent();

    objectives->checklastobjective("Hold the ridge");
    EXPECT_EQ(banner->text, "Hold the ridge");
    engine::test::StepSeconds(*world, 2.95);
    EXPECT_FALSE(bannerObject->ActiveSelf());
    engine::test::StepSeconds(*world, 0.1);
    EXPECT_TRUE(bannerObject->ActiveSelf());
    engine::test::StepSeconds(*world, 4.9);
    EXPECT_TRUE(bannerObject->ActiveSelf());
    engine::test::StepSeconds(*world, 0.1);
    EXPECT_FALSE(bannerObject->ActiveSelf());

    objectives->settextontext("Go");
    EXPECT_EQ(banner->text, "Go");
    engine::test::StepSeconds(*world, 0.15);
    EXPECT_TRUE(bannerObject->ActiveSelf());
    engine::test::StepSeconds(*world, 2.9);
    EXPECT_FALSE(bannerObject->ActiveSelf());
}

// The mode is chosen before Build because the start-up code logs it in that first frame. The total
// is still empty right after InitObjeiveMech and reads 2 within 0.15 s, so code that needs it at
// once has to use the field instead.
TEST_F(ObjectivesTest, TheTotalShowsShortlyAfterTheStartAndTheModeIsLogged) {
    Game_Mode::CurrentMode = "Easy";
    std::vector<Level> levels = Filler(2);
    levels[0].All = {Make(ObjectiveTypes::Kill, {Spawned(), Spawned()})};
    Build(std::move(levels), 0);  // its first frame runs the starts
    EXPECT_EQ(LogCount("Mode In GameEasy"), 1u);
    objectives->InitObjeiveMech();
    EXPECT_EQ(totalText->text, "");
    engine::test::StepSeconds(*world, 0.15);
    EXPECT_EQ(totalText->text, "2");
    EXPECT_EQ(killedText->text, "0");
}

}  // namespace
}  // namespace mission_test
