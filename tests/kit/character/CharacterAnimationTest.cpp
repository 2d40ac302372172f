// A character's clips picked from what it does, through the real motor, gun, messages and
// clock: its gait and rate by its speed, a shot's recoil, a hit, death held until a
// re-spawn, carrying, riding, and a walker's own animator naming its gait.

#include "kit/character/CharacterAnimation.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ModelAnimation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/HitRecord.h"
#include "kit/character/PlayerController.h"
#include "kit/weapons/RocketLauncher.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

// "Soldier" with a motor, a gun on its child "Rifle", a rocket launcher on "Rpg" and the
// animation, its model's clock on the child "Model".
class CharacterAnimationTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        PhysicsWorld::Install(*world);
        soldier = world->CreateObject("Soldier");
        motor = soldier->AddComponent<CharacterMotor>();
        gun = world->CreateObject("Rifle", soldier)->AddComponent<Gun>();
        SceneObject* rocket = world->CreateTemplate("Rocket");
        rocket->AddComponent<Rigidbody>()->useGravity = false;
        launcher = world->CreateObject("Rpg", soldier)->AddComponent<RocketLauncher>();
        launcher->rocket.object = rocket;
        clock = world->CreateObject("Model", soldier)->AddComponent<ModelAnimation>();
        clock->clip = "idle";
        animation = soldier->AddComponent<CharacterAnimation>();
        animation->look = clock;
        Step(*world);
    }

    // Walks along +z at `speed` for a second, long enough for the measure to settle.
    void Walk(float speed) {
        motor->moveSpeed = speed;
        motor->SetMoveDirection({0, 0, 1});
        Step(*world, 60);
    }
    void Stop() {
        motor->SetMoveDirection({});
        Step(*world, 60);
    }
    const std::string& Clip() const { return clock->Current().clip; }

    SceneObject* soldier = nullptr;
    CharacterMotor* motor = nullptr;
    Gun* gun = nullptr;
    RocketLauncher* launcher = nullptr;
    ModelAnimation* clock = nullptr;
    CharacterAnimation* animation = nullptr;
};

struct GaitCase {
    const char* name;
    float speed;
    const char* clip;
    float rate;  // speed over the clip's own ground speed (1.5 walking, 4 running), clamped
};

class CharacterGaitTest : public CharacterAnimationTest,
                          public ::testing::WithParamInterface<GaitCase> {};

TEST_P(CharacterGaitTest, SpeedOverTheGroundPicksTheClipAndItsRate) {
    const GaitCase& c = GetParam();
    Walk(c.speed);
    EXPECT_EQ(Clip(), c.clip);
    EXPECT_TRUE(clock->Current().loop);
    EXPECT_NEAR(clock->Current().rate, c.rate, 0.02f);
    Stop();
    EXPECT_EQ(Clip(), "idle");
    EXPECT_EQ(EngineErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Gaits, CharacterGaitTest,
    ::testing::Values(GaitCase{"Stroll", 1.2f, "walk", 0.8f}, GaitCase{"Walk", 1.5f, "walk", 1},
                      GaitCase{"Jog", 3.0f, "run", 0.75f}, GaitCase{"Sprint", 6.0f, "run", 1.5f},
                      GaitCase{"Dash", 12.0f, "run", 2.0f}),
    [](const ::testing::TestParamInfo<GaitCase>& info) { return info.param.name; });

TEST_F(CharacterAnimationTest, AShotRecoilsOnceThenTheLoopComesBack) {
    ASSERT_EQ(gun->Fire(), Gun::Shot::Missed);
    Step(*world);
    EXPECT_EQ(Clip(), "fire");
    EXPECT_FALSE(clock->Current().loop);
    Step(*world, 20);  // 0.25 s of recoil
    EXPECT_EQ(Clip(), "idle");
    EXPECT_TRUE(clock->Current().loop);

    // A shot refused for the fire rate does not recoil; a rocket does.
    gun->fireRate = 0.1f;
    ASSERT_EQ(gun->Fire(), Gun::Shot::Reloading);
    Step(*world);
    EXPECT_EQ(Clip(), "idle");
    ASSERT_TRUE(launcher->Fire({0, 0, 1}));
    Step(*world);
    EXPECT_EQ(Clip(), "fire");
}

TEST_F(CharacterAnimationTest, AHitFlinchesOnceAndDeathLiesUntilTheReSpawn) {
    world->SendMessage(soldier, "OnHit", HitRecord{});
    Step(*world);
    EXPECT_EQ(Clip(), "hit");
    EXPECT_FALSE(clock->Current().loop);

    // The lethal hit and the hits after it: one fall, held.
    world->SendMessage(soldier, "OnDead");
    world->SendMessage(soldier, "OnHit", HitRecord{});
    world->SendMessage(soldier, "OnDead");
    Step(*world);
    EXPECT_EQ(Clip(), "death");
    const double fallen = clock->Current().time;
    Step(*world, 120);
    EXPECT_EQ(Clip(), "death");
    EXPECT_GT(clock->Current().time, fallen);  // the clock goes on; the clip holds its last pose
    EXPECT_FALSE(clock->Current().loop);
    EXPECT_TRUE(animation->Dead());

    World::CallHandler(*motor, "ReSpawn", {});
    Step(*world);
    EXPECT_EQ(Clip(), "idle");
    EXPECT_FALSE(animation->Dead());
    Walk(1.5f);
    EXPECT_EQ(Clip(), "walk");
}

TEST_F(CharacterAnimationTest, ThePlayerAimsWhileHoldingAWeaponAndCarriesWhileTheBoolIsSet) {
    soldier->AddComponent<PlayerController>();
    SceneObject* none = world->CreateObject("NoWeapon", soldier);
    motor->weapons = {none, gun->Object()};
    motor->SelectWeapon(0);
    auto* animator = soldier->AddComponent<Animator>();
    Step(*world, 2);
    EXPECT_EQ(Clip(), "idle");
    motor->SelectWeapon(1);
    Step(*world);
    EXPECT_EQ(Clip(), "aim");

    animator->SetBool("Carry", true);
    Step(*world);
    EXPECT_EQ(Clip(), "carry");
    EXPECT_EQ(clock->Current().rate, 0);  // standing with the load: the step holds
    animator->SetBool("Carry", false);
    Step(*world);
    EXPECT_EQ(Clip(), "aim");
}

TEST_F(CharacterAnimationTest, WithoutAHitClipAHitKeepsTheLoop) {
    animation->hitClip = "";  // an animal's model has none
    animation->standClip = "graze";
    Step(*world);
    world->SendMessage(soldier, "OnHit", HitRecord{});
    Step(*world);
    EXPECT_EQ(Clip(), "graze");
    EXPECT_TRUE(clock->Current().loop);
}

TEST_F(CharacterAnimationTest, PutOnAnotherObjectItRides) {
    SceneObject* helicopter = world->CreateObject("Helicopter");
    soldier->SetParent(helicopter);
    Step(*world);
    EXPECT_EQ(Clip(), "ride");
    // Carried off with its seat, it is still riding, not running.
    helicopter->GetTransform().SetPosition({0, 0, 5});
    Step(*world, 30);
    EXPECT_EQ(Clip(), "ride");
}

TEST_F(CharacterAnimationTest, AWalkersAnimatorNamesItsGaitWhileEnabled) {
    auto* walker = clock->Object()->AddComponent<Animator>();
    walker->states = {AnimatorState{"walk", true, {}}, AnimatorState{"runnnning", true, {}}};
    animation->walker = walker;
    walker->Play("walk");
    Step(*world);
    ASSERT_EQ(walker->CurrentState(), "walk");
    Walk(3.0f);  // by its speed a run, but the walker walks
    EXPECT_EQ(Clip(), "walk");
    EXPECT_NEAR(clock->Current().rate, 2.0f, 1e-4f);  // 3 over 1.5, at the limit
    walker->Play("runnnning");
    Step(*world);
    EXPECT_EQ(Clip(), "run");
    walker->SetEnabled(false);  // switched off (alerted): the speed decides again
    Walk(1.5f);
    EXPECT_EQ(Clip(), "walk");
    Stop();
    EXPECT_EQ(Clip(), "idle");
}

}  // namespace
}  // namespace engine::test
