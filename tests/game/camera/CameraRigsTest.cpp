/*
 * Places single camera and rotation components in a small scene, lets it run, and compares the
 * resulting position or direction with values worked out by hand. Positions are compared axis by
 * axis and directions as angles, with tolerances for rounding and frame steps. Some of the
 * expected values count frames, some seconds and some physics steps, so a change of step length
 * does not affect them all alike.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/camera/CamFollow.h"
#include "game/camera/CamMovement.h"
#include "game/camera/MovementCamera.h"
#include "game/camera/PlayerCamRoot.h"
#include "game/camera/rotation.h"
#include "tests/game/combat/RunnerScene.h"

namespace combat_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Gives an unsigned angle from 0 to 180, so left and right look alike and a turn of 240 reads as
// 120. Rounding can push the dot product just past 1, where acos would return NaN; the clamp
// prevents that.
float DegreesBetween(Vector3 a, Vector3 b) {
    const float dot = std::clamp(a.Normalized().Dot(b.Normalized()), -1.0f, 1.0f);
    return std::acos(dot) * 180 / std::numbers::pi_v<float>;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraRigsTest : public RunnerScene {};

// In Self space the offset turns with the target: a yaw of 90 takes (0, 2, -5) to (-5, 2, 0), and
// added to (10, 0, 0) that is (5, 2, 0). In World space it is added unturned, giving (10, 2, -5).
TEST_F(CameraRigsTest, CamFollowKeepsTheOffsetInTheChosenAxes) {
    struct Case {
        bool withTarget;
        CamFollow::Space space;
        Vector3 expected;
    };
    // The target stands at (10, 0, 0) turned to face +x.
    const Case cases[] = {
        {true, CamFollow::Space::Self, {5, 2, 0}},
        {true, CamFollow::Space::World, {10, 2, -5}},
        {false, CamFollow::Space::Self, {1, 1, 1}},  // stays put
    };
    for (const Case& c : cases) {
        NewWorld();
        engine::SceneObject* player = Make("Player", {10, 0, 0});
        player->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
        auto* follow = Make("MiniMapCam", {1, 1, 1})->AddComponent<CamFollow>();
        if (c.withTarget)
            follow->target = player;
        follow->offsetPosition = {0, 2, -5};
        follow->offsetPositionSpace = c.space;
        Frames(3);
        ExpectNear(follow->GetTransform().Position(), c.expected);
        // A missing target is logged once per frame, so three frames make three entries.
        EXPECT_EQ(LogCount("Missing target ref !"), c.withTarget ? 0 : 3);
    }
}

// The player is not a child of the root, so its position and rotation have to be copied over again
// after the root moves.
TEST_F(CameraRigsTest, PlayerCamRootCarriesThePlayer) {
    engine::SceneObject* root = Make("CamRoot", {1, 2, 3});
    root->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    engine::SceneObject* player = Make("Player");
    root->AddComponent<PlayerCamRoot>()->Player = player;
    Frames(1);
    ExpectNear(player->GetTransform().Position(), {1, 2, 3});
    EXPECT_NEAR(DegreesBetween(player->GetTransform().Forward(), root->GetTransform().Forward()), 0,
                0.01f);
    root->GetTransform().SetPosition({4, 0, 0});
    Frames(1);
    ExpectNear(player->GetTransform().Position(), {4, 0, 0});
}

// The target starts at the origin, so the length of the final position is the orbit radius and its
// angle to +x is the arc covered. Had the centre moved on to (50, 0, 0), the radius check would
// fail.
TEST_F(CameraRigsTest, MovementCameraOrbitsWhereTheTargetStoodAtStart) {
    engine::SceneObject* target = Make("Target");
    auto* orbit = Make("OrbitCam", {10, 0, 0})->AddComponent<MovementCamera>();
    orbit->target = target;
    orbit->speedMove = 2;
    Frames(1);
    target->GetTransform().SetPosition({50, 0, 0});  // later moves are not followed
    Seconds(1);
    const Vector3 at = orbit->GetTransform().Position();
    EXPECT_NEAR(at.Magnitude(), 10, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-4f);
    // 40 degrees a second, plus the first frame's share.
    EXPECT_NEAR(DegreesBetween(at, {1, 0, 0}), 40 + 40.0f / 60, 0.05f);
}

// Height and depth both change by 4 units a second, from (0, 10, 0) to (0, 6, 4) in the first. The
// 1.5 units left down to 4.5 take under half a second more, so two seconds are ample.
TEST_F(CameraRigsTest, CamMovementSinksTowardsItsParentDownToHeightFourAndAHalf) {
    engine::SceneObject* parent = Make("Heli", {0, 0, 20});
    auto* camera = Make("Cam", {0, 10, 0})->AddComponent<CamMovement>();
    camera->Parent = parent;
    Seconds(1);
    Vector3 at = camera->GetTransform().Position();
    ExpectNear(at, {0, 6, 4}, 0.02f);
    EXPECT_NEAR(
        DegreesBetween(camera->GetTransform().Forward(), parent->GetTransform().Position() - at), 0,
        0.5f);
    Seconds(2);
    at = camera->GetTransform().Position();
    EXPECT_LE(at.y, 4.5f);
    // The last step may start just above 4.5 and end up to 4 / 60, about 0.067, below it.
    EXPECT_GT(at.y, 4.5f - 4.0f / 60 - 1e-4f);
}

TEST_F(CameraRigsTest, CamMovementBacksOffWhileABodyStaysInItsTrigger) {
    engine::SceneObject* cameraObject = Make("Cam");
    auto* trigger = cameraObject->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    auto* camera = cameraObject->AddComponent<CamMovement>();
    engine::SceneObject* rock = Make("Rock");
    // Large enough for the camera to stay inside while it backs off; outside the box the movement
    // would end.
    rock->AddComponent<engine::BoxCollider>()->SetSize({100, 100, 100});
    // Kinematic, so gravity does not pull the rock away from the camera.
    rock->AddComponent<engine::Rigidbody>()->isKinematic = true;
    Seconds(0.3);  // it stays below 4.5, so it does not sink meanwhile
    // The expected distance comes from the steps really run: 15 steps, for example, mean 14 moves
    // and a position of (0, 2.8, -2.8).
    const long steps = engine::PhysicsWorld::Find(*world)->StepCount();
    const Vector3 at = camera->GetTransform().Position();
    // Every step after the one it entered on.
    ExpectNear(at, Vector3{0, 0.2f, -0.2f} * static_cast<float>(steps - 1), 1e-3f);
}

TEST_F(CameraRigsTest, RotationTurnsPerFrameUnlessNameless) {
    struct Case {
        const char* name;
        float timeScale;
        float degrees;  // after one second at speed 2
    };
    // Per frame, whatever the time scale: 60 frames of 2 degrees.
    const Case cases[] = {{"L5_RadarDish", 1, 120}, {"L5_RadarDish", 0, 120}, {"", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "' at time scale " + std::to_string(c.timeScale));
        NewWorld();
        auto* spin = Make(c.name)->AddComponent<rotation>();
        spin->speed = 2;  // degrees per frame
        // At scale 0 game time stands still but frames go on, and those are what turn the dish.
        world->SetTimeScale(c.timeScale);
        Seconds(1);
        EXPECT_NEAR(DegreesBetween(spin->GetTransform().Forward(), {0, 0, 1}), c.degrees, 0.05f);
    }
}

}  // namespace
}  // namespace combat_test
