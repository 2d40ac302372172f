// The smooth-follow camera closes on its point behind and above the target at
// the same rate per game second whatever the frame rate, and stands still
// while game time does.

#include "kit/camera/SmoothFollowCamera.h"

#include <cmath>

#include "kit/KitTypes.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

// "Bullet" at the origin looking along +z; the camera starts far off at (10, 10, 10).
class SmoothFollowCameraTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterKitTypes();
        bullet = world->CreateObject("Bullet");
        rig = world->CreateObject("BulletCam");
        rig->GetTransform().SetPosition({10, 10, 10});
        follow = rig->AddComponent<SmoothFollowCamera>();
        follow->distance = 6;
        follow->height = 3;
        follow->damping = 3;
    }

    float Gap(Vector3 wanted) const {
        return Vector3::Distance(rig->GetTransform().Position(), wanted);
    }

    SceneObject* bullet = nullptr;
    SceneObject* rig = nullptr;
    SmoothFollowCamera* follow = nullptr;
};

TEST_F(SmoothFollowCameraTest, ConvergesBehindAndAboveAndLooksAtTheTarget) {
    follow->SetTarget(bullet);
    const Vector3 wanted{0, 3, -6};
    const float startGap = Gap(wanted);

    StepSeconds(*world, 1.0);
    // Exponential damping: after one second e^-3 of the gap is left.
    EXPECT_NEAR(Gap(wanted) / startGap, std::exp(-3.0f), 1e-3f);

    StepSeconds(*world, 5.0);
    EXPECT_LT(Gap(wanted), 1e-3f);
    const Vector3 toTarget = (Vector3{} - rig->GetTransform().Position()).Normalized();
    EXPECT_NEAR(rig->GetTransform().Forward().Dot(toTarget), 1, 1e-5f);
}

TEST_F(SmoothFollowCameraTest, SameCourseAtAnyFrameRate) {
    follow->SetTarget(bullet);
    StepSeconds(*world, 0.5, 1.0 / 30);
    const Vector3 at30 = rig->GetTransform().Position();

    rig->GetTransform().SetPosition({10, 10, 10});
    StepSeconds(*world, 0.5, 1.0 / 120);
    EXPECT_LT(Vector3::Distance(rig->GetTransform().Position(), at30), 1e-3f);
}

TEST_F(SmoothFollowCameraTest, FollowsTheTargetsHeadingOrTheWorldsAxis) {
    bullet->GetTransform().SetEulerAngles({0, 90, 0});  // looking along +x
    follow->SetTarget(bullet);
    follow->damping = 0;  // no smoothing: straight to the point
    Step(*world);
    EXPECT_LT(Gap({-6, 3, 0}), 1e-4f);

    follow->followRotation = false;
    Step(*world);
    EXPECT_LT(Gap({0, 3, -6}), 1e-4f);
}

TEST_F(SmoothFollowCameraTest, StandsStillAtTimeScaleZero) {
    follow->SetTarget(bullet);
    Step(*world, 10);
    const Vector3 position = rig->GetTransform().Position();
    const Quaternion rotation = rig->GetTransform().Rotation();

    world->SetTimeScale(0);
    bullet->GetTransform().SetPosition({5, 0, 5});
    Step(*world, 60);
    EXPECT_EQ(rig->GetTransform().Position(), position);
    EXPECT_EQ(rig->GetTransform().Rotation(), rotation);

    world->SetTimeScale(1);
    Step(*world);
    EXPECT_NE(rig->GetTransform().Position(), position);
}

TEST_F(SmoothFollowCameraTest, WithoutATargetItStays) {
    Step(*world, 30);
    EXPECT_EQ(rig->GetTransform().Position(), (Vector3{10, 10, 10}));
    follow->SetTarget(bullet);
    world->Destroy(bullet);
    Step(*world);  // the bullet goes at the end of this frame
    const Vector3 last = rig->GetTransform().Position();
    Step(*world, 30);
    EXPECT_EQ(rig->GetTransform().Position(), last);
}

}  // namespace
}  // namespace engine::test
