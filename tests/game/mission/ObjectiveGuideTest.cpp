#include "game/mission/ObjectiveGuide.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/Waypoint.h"
#include "game/combat/ObjectiveCheckPoint.h"
#include "game/state/Game_Mode.h"
#include "kit/character/PlayerController.h"
#include "tests/game/mission/ObjectivesFixture.h"

namespace {

struct NameCase {
    const char* object;
    const char* spoken;
};

class SpokenNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SpokenNameTest, ReadsAsAPlayerWouldSayIt) {
    EXPECT_EQ(ObjectiveGuide::SpokenName(GetParam().object), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(
    LevelObjects, SpokenNameTest,
    ::testing::Values(NameCase{"L1_FuelBarrel", "fuel barrel"}, NameCase{"L0_CP_Jeep", "jeep"},
                      NameCase{"L3_CP_SignalBox", "signal box"},
                      NameCase{"L1_Checkpoint2", "checkpoint"}, NameCase{"L10_CP3", "checkpoint"},
                      NameCase{"L9_CP_APC", "APC"}, NameCase{"Carry_Medic", "medic"},
                      NameCase{"L1_CP_Final", "final checkpoint"},
                      NameCase{"L2_CellLock", "cell lock"}, NameCase{"Generator", "generator"}));

}  // namespace

namespace mission_test {
namespace {

// The guide on a level of one kill objective (three riflemen) and one checkpoint to reach,
// with the player in control: his controller, a live rig camera, play started.
class ObjectiveGuideTest : public ObjectivesTest {
  protected:
    void SetUp() override {
        ObjectivesTest::SetUp();
        rifle->AddComponent<CharacterMotor>();
        Game_Mode::CurrentMode = "Easy";
        std::vector<Level> levels = Filler(2);
        levels[0].All = {Make(ObjectiveTypes::Kill, {Spawned(true, {20, 0, 0}),
                                                     Spawned(true, {5, 0, 0}),
                                                     Spawned(true, {2, 0, 10})}),
                         Make(ObjectiveTypes::Secure, {Placed(Hut())})};
        Build(std::move(levels), 0, {}, [&] {
            camera->Object()->AddComponent<engine::Camera>();
            player->AddComponent<PlayerController>()->cameraRig = camera->Object();
            SceneObject* hud = world->CreateObject("HUD");
            guide = hud->AddComponent<ObjectiveGuide>();
            line = world->CreateObject("Line", hud)->AddComponent<engine::Text>();
            marker = world->CreateObject("Marker", hud)->AddComponent<engine::Waypoint>();
            guide->objectiveText = line;
            guide->waypoint = marker;
        });
        objectives->InitObjeiveMech();
        controller->State = GameStates::Start;
        engine::test::Step(*world);
    }

    SceneObject* Copy(size_t entry) { return Entry(0, entry).Instanced.Get(); }
    SceneObject* Hut() {
        SceneObject* hut = Place("L0_CP_Hut");
        hut->AddComponent<CheckPoint>();
        return hut;
    }

    ObjectiveGuide* guide = nullptr;
    engine::Text* line = nullptr;
    engine::Waypoint* marker = nullptr;
};

TEST_F(ObjectiveGuideTest, AKillObjectiveLeadsToTheNearestLivingEnemy) {
    EXPECT_EQ(line->text, "Kill the guards 0/3");
    EXPECT_EQ(guide->EnemiesLeft(), 3);
    EXPECT_EQ(guide->Target(), Copy(1));
    EXPECT_EQ(marker->target.Get(), Copy(1));

    world->SendMessage(Copy(1), "OnDead");
    engine::test::Step(*world);
    EXPECT_EQ(line->text, "Kill the guards 1/3");
    EXPECT_EQ(guide->Target(), Copy(2)) << "the next nearest, 10 m off";
}

TEST_F(ObjectiveGuideTest, NothingIsPointedAtWhileThePlayerIsNotInControl) {
    world->SetTimeScale(0);  // a dialog
    engine::test::Step(*world);
    EXPECT_EQ(guide->Target(), nullptr);
    EXPECT_EQ(marker->target.Get(), nullptr);
    world->SetTimeScale(1);
    engine::test::Step(*world);
    EXPECT_NE(guide->Target(), nullptr);
}

TEST_F(ObjectiveGuideTest, TheNextObjectiveLeadsToItsCheckpoint) {
    for (size_t i = 0; i < 3; ++i) world->SendMessage(Copy(i), "OnDead");
    SettleFade();
    engine::test::Step(*world);
    world->SetTimeScale(1);  // the kill objective's slow motion, undone by the scene
    engine::test::Step(*world);
    ASSERT_EQ(objectives->Progress, 1);
    EXPECT_EQ(line->text, "Reach the hut");
    EXPECT_EQ(guide->Target(), world->FindPath("Props/L0_CP_Hut"));
}

}  // namespace
}  // namespace mission_test
