// The kit's AI: it turns to face its enemy when it sees or knows of
// him, and stands still while the game is paused or it is dead.

#include "kit/character/AIController.h"

#include "kit/character/CharacterMotor.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

struct FacingCase {
    const char* name;
    float enemyDistance;  // straight to the +x side of the AI
    bool aware;
    bool explicitTarget;  // else it finds the object tagged "Player"
    bool paused;
    bool dead;
    bool turns;
};

// The AI looks along +z with a sight distance of 25.
const FacingCase kFacingCases[] = {
    {"PlayerInSight", 10, false, false, false, false, true},
    {"PlayerAtTheEdgeOfSight", 25, false, false, false, false, true},
    {"PlayerOutOfSight", 40, false, false, false, false, false},
    {"AwareOfAPlayerOutOfSight", 40, true, false, false, false, true},
    {"ItsOwnTargetInSight", 10, false, true, false, false, true},
    {"PausedStandsStill", 10, true, false, true, false, false},
    {"DeadStandsStill", 10, true, false, false, true, false},
};

void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.name;
}

class AIFacingTest : public KitTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(AIFacingTest, TurnsTowardsItsEnemy) {
    const FacingCase& c = GetParam();
    SceneObject* enemy = world->CreateObject(c.explicitTarget ? "Hostage" : "Hero");
    if (!c.explicitTarget)
        enemy->SetTag("Player");
    enemy->GetTransform().SetPosition({c.enemyDistance, 0, 0});

    SceneObject* soldier = world->CreateObject("Soldier");
    auto* motor = soldier->AddComponent<CharacterMotor>();
    auto* ai = soldier->AddComponent<AIController>();
    ai->sightDistance = 25;
    ai->sightAngle = 360;  // the enemy stands to its side; the view's width is tested apart
    if (c.explicitTarget)
        ai->target = enemy;
    if (c.aware)
        World::CallHandler(*ai, "Isaware_active", {});
    if (c.dead) {
        CharacterKitHooks::deathStep = [](CharacterMotor&) {};
        motor->OnDead();
    }
    CharacterKitHooks::isPaused = [paused = c.paused] { return paused; };

    Step(*world, 2);
    Vector3 forward = soldier->GetTransform().Forward();
    Vector3 expected = c.turns ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.y, expected.y, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
    EXPECT_EQ(ai->IsAware(), c.aware || c.turns);  // seeing him makes it aware
}

INSTANTIATE_TEST_SUITE_P(Cases, AIFacingTest, ::testing::ValuesIn(kFacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

class AIControllerTest : public KitTest {};

TEST_F(AIControllerTest, FacesTheTaggedPlayerOnceItsTargetIsGone) {
    SceneObject* player = world->CreateObject("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition({-5, 2, 0});  // above and below: it stays upright
    SceneObject* decoy = world->CreateObject("Decoy");
    decoy->GetTransform().SetPosition({5, -1, 0});
    SceneObject* soldier = world->CreateObject("Soldier");
    auto* ai = soldier->AddComponent<AIController>();
    ai->target = decoy;

    Step(*world);
    EXPECT_NEAR(soldier->GetTransform().Forward().x, 1, 1e-4f);
    EXPECT_NEAR(soldier->GetTransform().Forward().y, 0, 1e-4f);
    world->Destroy(decoy);
    Step(*world, 2);
    EXPECT_NEAR(soldier->GetTransform().Forward().x, -1, 1e-4f);
    EXPECT_NEAR(soldier->GetTransform().Forward().y, 0, 1e-4f);
}

}  // namespace
}  // namespace engine::test
