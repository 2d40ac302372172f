// The kit's motor: one death per life, its own death step and the game's hooks
// in its place, re-spawn, weapon selection and the pause gate on its late step.

#include "kit/character/CharacterMotor.h"

#include <any>

#include "kit/character/AIController.h"
#include "kit/character/PlayerController.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

// A payload type local to this file, which the motor cannot know, so sending it shows that OnDead
// accepts a value of any type.
struct HitRecord {
    float damage = 0;
};

// "Soldier" (with a child "Body") carries the motor; "Marker" is its minimap marker.
class CharacterMotorTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        soldier = world->CreateObject("Soldier");
        body = world->CreateObject("Body", soldier);
        // The marker is an object of its own, not a child of the soldier, so the motor can reach
        // it only through minimapMarker.
        marker = world->CreateObject("Marker");
        motor = soldier->AddComponent<CharacterMotor>();
        motor->minimapMarker = marker;
        Step(*world);  // started
    }

    SceneObject* soldier = nullptr;
    SceneObject* body = nullptr;
    SceneObject* marker = nullptr;
    CharacterMotor* motor = nullptr;
};

TEST_F(CharacterMotorTest, OnlyTheFirstOnDeadOfALifeRunsTheDeathStep) {
    int deaths = 0;
    CharacterKitHooks::deathStep = [&](CharacterMotor& dead) {
        EXPECT_EQ(&dead, motor);
        EXPECT_FALSE(dead.IsAlive());  // already marked dead when the step runs
        ++deaths;
    };
    // Health sends one per lethal hit, with or without a value.
    world->SendMessage(soldier, "OnDead");
    world->SendMessage(soldier, "OnDead", int32_t{0});
    world->SendMessage(soldier, "OnDead", std::any(HitRecord{40}));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(motor->isAlive);
    // None of the three ways of sending OnDead, without a value, with an integer or with a record,
    // may be reported as a mismatch.
    EXPECT_EQ(EngineErrorCount(), 0u);

    int respawns = 0;
    CharacterKitHooks::respawnStep = [&](CharacterMotor& back) {
        EXPECT_TRUE(back.IsAlive());  // alive before the game restores the health
        ++respawns;
    };
    // Re-spawning is what allows another death: it marks the motor alive again, so the next OnDead
    // runs the death step a second time.
    World::CallHandler(*motor, "ReSpawn", {});
    EXPECT_EQ(respawns, 1);
    EXPECT_TRUE(motor->isAlive);
    world->SendMessage(soldier, "OnDead");  // a new life dies again
    EXPECT_EQ(deaths, 2);
}

TEST_F(CharacterMotorTest, DefaultDeathStepHidesMarkerMovesBodyAtThreeAndRemovesAtFive) {
    motor->deadBodyLayer = 9;
    // The reference turns false once the object is destroyed, while the plain pointer would
    // dangle. After the removal, only the reference may be used.
    ObjectRef soldierRef = soldier;
    world->SendMessage(soldier, "OnDead");
    EXPECT_FALSE(marker->ActiveSelf());

    // At 60 frames a second, 179 frames stop just short of 3 s and the 180th reaches it. The 119
    // and 1 below do the same for 5 s, so a step that came one frame early would fail.
    Step(*world, 179);
    EXPECT_EQ(soldier->Layer(), 0);
    Step(*world);  // 3 s of game time
    EXPECT_EQ(soldier->Layer(), 9);
    EXPECT_EQ(body->Layer(), 9);

    Step(*world, 119);
    EXPECT_TRUE(soldierRef);
    Step(*world);  // 5 s
    EXPECT_FALSE(soldierRef);
}

TEST_F(CharacterMotorTest, DeathStepCountsGameTime) {
    ObjectRef soldierRef = soldier;
    world->SendMessage(soldier, "OnDead");
    world->SetTimeScale(0);
    // Ten seconds of frames at scale 0 add no game time. At scale 0.5 each frame adds 1/120 s, so
    // the 5 s need 600 frames: the soldier is still there after 599 and gone after one more.
    Step(*world, 600);
    EXPECT_EQ(soldier->Layer(), 0);
    world->SetTimeScale(0.5f);
    Step(*world, 599);
    EXPECT_TRUE(soldierRef);
    Step(*world);
    EXPECT_FALSE(soldierRef);
}

TEST_F(CharacterMotorTest, InstalledDeathStepReplacesTheKitsOwn) {
    ObjectRef soldierRef = soldier;
    CharacterKitHooks::deathStep = [](CharacterMotor&) {};
    world->SendMessage(soldier, "OnDead");
    // 400 frames go past the 5 s at which the kit's own step would remove the soldier. The motor
    // still marks itself dead, since that does not depend on the installed step.
    Step(*world, 400);
    ASSERT_TRUE(soldierRef);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(soldier->Layer(), 0);
    EXPECT_FALSE(motor->IsAlive());
}

TEST_F(CharacterMotorTest, ReSpawnBeforeTheLayerMoveKeepsTheLayer) {
    world->SendMessage(soldier, "OnDead");
    Step(*world, 60);
    motor->ReSpawn();
    // One second dead and three alive go past the 3 s mark counted from the death, so a layer move
    // left pending by the re-spawn would show here.
    Step(*world, 180);
    EXPECT_EQ(soldier->Layer(), 0);
}

TEST_F(CharacterMotorTest, DeadLayerOutOfRangeIsReportedAndKeepsTheLayer) {
    motor->deadBodyLayer = 40;
    world->SendMessage(soldier, "OnDead");
    Step(*world, 180);
    EXPECT_EQ(soldier->Layer(), 0);
    std::vector<nlohmann::json> errors = TraceOf("error");
    // One error for the whole soldier, although he has a child that would have moved too, and its
    // text names the object.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["what"].get<std::string>().find("Soldier"), std::string::npos);
}

struct WeaponCase {
    const char* name;
    int32_t select;
    int32_t expectedCurrent;
    std::vector<bool> expectedActive;
};

// Three weapons; weapon 1 is current from the start.
const WeaponCase kWeaponCases[] = {
    {"First", 0, 0, {true, false, false}},
    {"Last", 2, 2, {false, false, true}},
    {"SameAgain", 1, 1, {false, true, false}},
    {"NegativeChangesNothing", -1, 1, {false, true, false}},
    {"PastTheEndChangesNothing", 3, 1, {false, true, false}},
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const WeaponCase& c, std::ostream* os) {
    *os << c.name;
}

class WeaponSelectTest : public KitTest, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponSelectTest, OnlyTheSelectedWeaponIsActive) {
    const WeaponCase& c = GetParam();
    SceneObject* player = world->CreateObject("Player");
    // Kept inactive while the weapons and the current index are filled in, so the motor does not
    // start on a half-built list.
    player->SetActive(false);
    auto* motor = player->AddComponent<CharacterMotor>();
    std::vector<SceneObject*> guns;
    for (const char* name : {"Rifle", "Sniper", "Rocket"}) {
        guns.push_back(world->CreateObject(name, player));  // all active in the data
        motor->weapons.push_back(guns.back());
    }
    motor->currentWeapon = 1;
    player->SetActive(true);
    Step(*world);
    ASSERT_EQ(
        std::vector<bool>({guns[0]->ActiveSelf(), guns[1]->ActiveSelf(), guns[2]->ActiveSelf()}),
        std::vector<bool>({false, true, false}))
        << "start shows the current weapon only";

    // With three weapons the valid indexes are 0 to 2, so -1 and 3 are the nearest misses on each
    // side. A refused index must leave both the current index and the active weapons as they were.
    World::CallHandler(*motor, "SelectWeapon", c.select);
    EXPECT_EQ(motor->CurrentWeaponIndex(), c.expectedCurrent);
    EXPECT_EQ(
        std::vector<bool>({guns[0]->ActiveSelf(), guns[1]->ActiveSelf(), guns[2]->ActiveSelf()}),
        c.expectedActive);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeaponSelectTest, ::testing::ValuesIn(kWeaponCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMotorTest, KnowsWhoDrivesIt) {
    EXPECT_FALSE(motor->IsAI());
    EXPECT_FALSE(motor->IsPlayer());
    // Added after the motor has started and with no frame in between, so the answer has to follow
    // the components present now, not what was there at the start.
    soldier->AddComponent<AIController>();
    EXPECT_TRUE(motor->IsAI());
    SceneObject* player = world->CreateObject("Player");
    auto* playerMotor = player->AddComponent<CharacterMotor>();
    player->AddComponent<PlayerController>();
    EXPECT_TRUE(playerMotor->IsPlayer());
    EXPECT_FALSE(playerMotor->IsAI());
}

TEST_F(CharacterMotorTest, LateStepMovesOnlyWhileAliveAndNotPaused) {
    bool paused = false;
    CharacterKitHooks::isPaused = [&] { return paused; };
    motor->moveSpeed = 3;
    // At speed 3 for 60 frames the soldier covers 3 m; using the length of 2 as it stands would
    // take him 6 m.
    motor->SetMoveDirection({2, 0, 0});  // longer than 1: full speed, no faster
    Step(*world, 60);
    EXPECT_NEAR(soldier->GetTransform().Position().x, 3.0f, 1e-3f);

    paused = true;
    Step(*world, 60);
    EXPECT_NEAR(soldier->GetTransform().Position().x, 3.0f, 1e-3f);

    paused = false;
    // The empty step keeps the kit's own death step out, so the dead mark alone has to stop the
    // movement. The direction is set again after the death to show that clearing it once would not
    // be enough.
    CharacterKitHooks::deathStep = [](CharacterMotor&) {};
    world->SendMessage(soldier, "OnDead");
    motor->SetMoveDirection({1, 0, 0});  // a controller that still pushes
    Step(*world, 60);
    EXPECT_NEAR(soldier->GetTransform().Position().x, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
