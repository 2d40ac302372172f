// The third-person camera orbits the target's head at its angles and looks at it.

#include "kit/character/ThirdPersonCamera.h"

#include <cmath>

#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

// One pair of angles, in degrees, and the world position the rig must take for them.
struct OrbitCase {
    const char* name;
    float horizontalAngle, verticalAngle;
    Vector3 expectedPosition;  // target at (1, 0, 2), head 1.6 up, 4 back
};

const float kSin30 = 0.5f, kCos30 = std::sqrt(3.0f) / 2;

// At yaw 90 the camera looks along +x, so 4 back from x = 1 is -3. A positive vertical angle lifts
// it: at 30 degrees y is 1.6 + 4 * 0.5 = 3.6 and z is 2 - 3.46 = -1.46.
const OrbitCase kOrbitCases[] = {
    {"Level", 0, 0, {1, 1.6f, -2}},
    {"TurnedRight", 90, 0, {-3, 1.6f, 2}},
    {"TurnedAround", 180, 0, {1, 1.6f, 6}},
    {"FromAbove", 0, 30, {1, 1.6f + 4 * kSin30, 2 - 4 * kCos30}},
    {"FromBelow", 0, -30, {1, 1.6f - 4 * kSin30, 2 - 4 * kCos30}},
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const OrbitCase& c, std::ostream* os) {
    *os << c.name;
}

class ThirdPersonCameraTest : public KitTest, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(ThirdPersonCameraTest, OrbitsTheHeadAndLooksAtIt) {
    const OrbitCase& c = GetParam();
    SceneObject* player = world->CreateObject("Player");
    player->GetTransform().SetPosition({1, 0, 2});
    SceneObject* rig = world->CreateObject("Mcam");
    auto* camera = rig->AddComponent<ThirdPersonCamera>();
    camera->target = player;
    camera->horizontalAngle = c.horizontalAngle;
    camera->verticalAngle = c.verticalAngle;
    camera->distance = 4;
    camera->height = 1.6f;

    Step(*world);
    // A reference, so the checks after the second step read the moved rig.
    const Transform& t = rig->GetTransform();
    EXPECT_NEAR(t.Position().x, c.expectedPosition.x, 1e-4f);
    EXPECT_NEAR(t.Position().y, c.expectedPosition.y, 1e-4f);
    EXPECT_NEAR(t.Position().z, c.expectedPosition.z, 1e-4f);
    const Vector3 toHead = (Vector3{1, 1.6f, 2} - t.Position()).Normalized();
    // Both vectors have unit length, so their dot product reaches 1 only when they point the same
    // way.
    EXPECT_NEAR(t.Forward().Dot(toHead), 1, 1e-5f);

    // It follows the target from frame to frame.
    player->GetTransform().SetPosition({11, 0, 2});
    Step(*world);
    EXPECT_NEAR(t.Position().x, c.expectedPosition.x + 10, 1e-4f);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Angles, ThirdPersonCameraTest, ::testing::ValuesIn(kOrbitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
