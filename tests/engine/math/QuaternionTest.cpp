/*
 * Checks engine::Quaternion by rotating vectors and by reading Euler angles in degrees back out,
 * comparing each component to within 1e-4.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Quaternion, YawTurnsForwardToRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
}

TEST(Quaternion, EulerRoundTrips) {
    // Angles must come back in the 0 to 360 range: 270 may not return as -90, nor 350 as -10.
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 0}, {350, 10, 5}};
    for (Vector3 e : cases) ExpectNear(Quaternion::Euler(e).EulerAngles(), e);
}

TEST(Quaternion, LookRotationFacesTarget) {
    Vector3 dir = Vector3{3, 1, -2}.Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::Forward(), dir);
}

TEST(Quaternion, InverseUndoesRotation) {
    Quaternion q = Quaternion::Euler(30, 60, 90);
    ExpectNear(q.Inverse() * (q * Vector3{1, 2, 3}), Vector3{1, 2, 3});
}

}  // namespace
