/*
 * Checks how the mission handler turns a play position into the level that is shown. When the
 * scene starts, its lists are put into the order given by LevelsOrder, and from then on the
 * position indexes them directly. Build stores the position in a static, makes both handlers and
 * runs one frame, after which the tests read the statement text and the active briefings and
 * enemies. To move on within a scene, a test changes the static and calls the select methods by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tests/game/mission/ObjectivesFixture.h"

namespace mission_test {
namespace {

// Both handlers on one object, three levels authored A, B, C, with the
// briefing objects switched on at load so that a deactivation shows.
class MissionHandlerTest : public MissionWorldTest {
  protected:
    // Entry i of `order` is the authored level played at position i. `statements` can be smaller
    // than `levels`, so that a position may be valid for the briefings and still lie past the
    // texts.
    void Build(int32_t level, std::vector<int32_t> order, size_t statements = 3,
               size_t levels = 3) {
        GlobalScripts::CurrLevelIndex = level;
        world->BeginBuild();
        statement = world->CreateObject("Statement")->AddComponent<engine::Text>();
        // A text that no level uses, so a statement left alone can be recognised.
        statement->text = "Brief";
        SceneObject* start = world->CreateObject("Start");
        SceneObject* system = world->CreateObject("MissionSystem");
        mission = system->AddComponent<KQ27_Mission_Handler>();
        objectives = system->AddComponent<Pexari_ObjectiveHandler>();
        mission->MH = objectives;
        mission->missionstatement = statement;
        objectives->LevelsOrder = std::move(order);
        intros.clear();
        enemies.clear();
        for (size_t i = 0; i < levels; ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            intros.push_back(world->CreateObject("Intro" + name));
            enemies.push_back(world->CreateObject("Enemies" + name));
            enemies.back()->SetActive(false);
            mission->IntroLevels.push_back(intros.back());
            mission->EnemyinLevels.push_back(enemies.back());
            // This objective switches the Start object off when it is prepared, which is how a
            // test sees that its start lists ran.
            Objective first;
            first.Use = true;
            first.AsociatedObjectsToDisable = {start};
            Level authored;
            authored.All = {first};
            objectives->AllObjectives.push_back(authored);
        }
        for (size_t i = 0; i < statements; ++i) {
            mission->Levels.push_back(std::string(1, static_cast<char>('A' + i)));
        }
        world->EndBuild();
        // A value other than 1, so that the handler setting the time scale back to 1 is visible.
        world->SetTimeScale(0.5f);
        engine::test::Step(*world);
    }

    engine::Text* statement = nullptr;
    KQ27_Mission_Handler* mission = nullptr;
    Pexari_ObjectiveHandler* objectives = nullptr;
    std::vector<SceneObject*> intros;
    std::vector<SceneObject*> enemies;
};

TEST_F(MissionHandlerTest, ThePlayPositionPicksTheLevelThroughLevelsOrder) {
    struct Case {
        int32_t position;
        const char* statement;
        size_t authored;  // whose briefing and enemies show
    };
    // With the order 2, 0, 1, position 0 plays authored level 2 and shows C.
    const Case cases[] = {{0, "C", 2}, {1, "A", 0}, {2, "B", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("play position " + std::to_string(c.position));
        TearDown();
        SetUp();
        Build(c.position, {2, 0, 1});
        EXPECT_EQ(KQ27_Mission_Handler::instance, mission);
        EXPECT_EQ(statement->text, c.statement);
        // The list itself has been reordered, so applying LevelsOrder to the position again would
        // pick the wrong level.
        EXPECT_EQ(mission->Levels, (std::vector<std::string>{"C", "A", "B"}));
        EXPECT_EQ(mission->IntroLevels[0].Get(), intros[2]);
        EXPECT_EQ(mission->EnemyinLevels[0].Get(), enemies[2]);

        mission->selectlevel();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(enemies[i]->ActiveSelf(), i == c.authored) << "enemies " << i;
        }
        // The briefing of the position before is switched off, none at position 0.
        for (size_t i = 0; i < 3; ++i) {
            // IntroLevels is already in play order here: position 1 looks at entry 0, which is C's
            // briefing. The check for position 1 or more comes first, because at 0 the index would
            // be -1 and wrap in the cast.
            const bool before =
                c.position >= 1 &&
                mission->IntroLevels[static_cast<size_t>(c.position - 1)].Get() == intros[i];
            EXPECT_EQ(intros[i]->ActiveSelf(), !before) << "briefing " << i;
        }
    }
}

TEST_F(MissionHandlerTest, StartShowsTheStatementPreparesObjectiveZeroAndRunsTime) {
    Build(1, {0, 1, 2});
    EXPECT_EQ(statement->text, "B");
    EXPECT_EQ(objectives->Progress, 0);
    EXPECT_FALSE(world->FindPath("Start")->ActiveSelf()) << "objective 0's start lists ran";
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);
}

TEST_F(MissionHandlerTest, AnIndexPastTheStatementsLeavesTheTextAlone) {
    // Four levels but three statements: index 3 has a briefing and no text.
    Build(3, {0, 1, 2, 3}, 3, 4);
    EXPECT_EQ(statement->text, "Brief");
    EXPECT_FALSE(intros[2]->ActiveSelf());
    EXPECT_TRUE(intros[3]->ActiveSelf());
}

TEST_F(MissionHandlerTest, MovingOnSwitchesTheBriefingsOver) {
    Build(0, {0, 1, 2});
    // Build leaves the briefings on, so this one is switched off first to make its activation
    // show.
    intros[1]->SetActive(false);
    GlobalScripts::CurrLevelIndex = 1;
    mission->selectlevel();
    mission->selectlevelIntro();
    mission->selectlevelstart();
    EXPECT_FALSE(intros[0]->ActiveSelf());
    EXPECT_TRUE(intros[1]->ActiveSelf());
    EXPECT_TRUE(enemies[1]->ActiveSelf());
    EXPECT_EQ(statement->text, "B");
}

TEST_F(MissionHandlerTest, PraiseIsGoodWorkOnceInThree) {
    Build(0, {0, 1, 2});
    // A fixed seed gives the same draws in each run, so the bounds below cannot fail by chance
    // from one run to the next.
    engine::Random::Seed(27);
    int good = 0;
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) {
        const std::string text = mission->GetMissionText(i);
        if (text == "Good Work !") {
            ++good;
        } else {
            ASSERT_EQ(text, "Nice Work!");
        }
    }
    // One in three of 600 draws is 200, and the bounds accept 141 to 259. That is about five
    // standard deviations each way, yet narrow enough to reject an even split, which would give
    // about 300.
    EXPECT_GT(good, kDraws / 3 - 60);
    EXPECT_LT(good, kDraws / 3 + 60);
}

}  // namespace
}  // namespace mission_test
