// The player's rocket weapon: a rocket template flying by its own body leaves
// the muzzle along the aim at the launch speed, one per interval of game
// time, none from a dead holder, and a missing template is reported.

#include "engine/core/EngineErrors.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Projectile.h"
#include "kit/weapons/RocketLauncher.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

// Each test starts with a soldier at the origin holding a launcher as a child object, with the
// muzzle 1.5 up and 0.5 ahead. Tests change the template or the motor after SetUp, before they
// fire.
class RocketLauncherTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        PhysicsWorld::Install(*world);
        rocket = world->CreateTemplate("Rocket");
        rocket->AddComponent<Rigidbody>()->useGravity = false;
        soldier = world->CreateObject("Soldier");
        motor = soldier->AddComponent<CharacterMotor>();
        launcher = world->CreateObject("Rpg", soldier)->AddComponent<RocketLauncher>();
        launcher->rocket.object = rocket;
        launcher->fireInterval = 1.5f;
        launcher->launchSpeed = 30;
        SceneObject* muzzle = world->CreateObject("Muzzle", launcher->Object());
        muzzle->GetTransform().SetPosition({0, 1.5f, 0.5f});
        launcher->muzzle = muzzle;
        Step(*world);
    }

    SceneObject* rocket = nullptr;
    SceneObject* soldier = nullptr;
    CharacterMotor* motor = nullptr;
    RocketLauncher* launcher = nullptr;
};

TEST_F(RocketLauncherTest, LaunchesAlongTheAimOncePerInterval) {
    // From the muzzle the offset is (0, 3, 4), length 5, so the direction is (0, 0.6, 0.8) and a
    // speed of 30 splits into 18 up and 24 ahead.
    const Vector3 target{0, 1.5f + 3, 4.5f};  // 3 up, 4 ahead of the muzzle
    ASSERT_TRUE(launcher->FireAt(target));
    SceneObject* first = launcher->LastRocket();
    ASSERT_NE(first, nullptr);
    const Vector3 velocity = first->GetComponent<Rigidbody>()->velocity;
    EXPECT_NEAR(velocity.x, 0, 1e-4f);
    EXPECT_NEAR(velocity.y, 30 * 0.6f, 1e-3f);
    EXPECT_NEAR(velocity.z, 30 * 0.8f, 1e-3f);
    // No frame has run since the shot, so the rocket must still be at the muzzle.
    EXPECT_NEAR(first->GetTransform().Position().z, 0.5f, 1e-4f);

    // 84 frames, short of the 1.5 s interval; a refused shot must also leave LastRocket as it was.
    StepSeconds(*world, 1.4);
    EXPECT_FALSE(launcher->FireAt(target));
    EXPECT_EQ(launcher->LastRocket(), first);
    // Six more frames make 90, exactly 1.5 s, so the launcher has to be ready on the boundary
    // itself.
    StepSeconds(*world, 0.1);
    EXPECT_TRUE(launcher->FireAt(target));
    EXPECT_NE(launcher->LastRocket(), first);

    // Longer than the interval, so the refusal below can only come from the holder's death.
    StepSeconds(*world, 2);
    // Set before OnDead, so that a death step run by it does nothing.
    CharacterKitHooks::deathStep = [](CharacterMotor&) {};
    motor->OnDead();
    EXPECT_FALSE(launcher->FireAt(target));
}

TEST_F(RocketLauncherTest, AProjectileRocketIsOwnedByItsHolder) {
    // Added to the template before the shot, so the launched copy carries it. The owner must be
    // the soldier, not the launcher's own object.
    rocket->AddComponent<Projectile>();
    ASSERT_TRUE(launcher->FireAt({0, 1.5f, 10}));
    EXPECT_EQ(launcher->LastRocket()->GetComponent<Projectile>()->owner.Get(), soldier);
}

TEST_F(RocketLauncherTest, NoTemplateIsReported) {
    launcher->rocket = {};
    EXPECT_FALSE(launcher->FireAt({0, 1.5f, 10}));
    EXPECT_EQ(EngineErrorCount(), 1u);
}

}  // namespace
}  // namespace engine::test
