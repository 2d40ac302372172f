// What can cast a shadow into the view: a sphere swept along the sun's rays is kept when
// its path reaches the view's volume, and dropped when the whole path misses it.

#include "frontend/FrustumCuller.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

TEST(FrustumCullerTest, ASphereSweptAlongTheSunsRaysIsKeptWhenItsPathReachesTheView) {
    // At the origin looking down +z, 60 degrees, square, 0.1 .. 100; the sun straight
    // overhead, its rays 50 long.
    const FrustumCuller culler(Matrix4::Perspective(60, 1, 0.1f, 100) *
                               Matrix4::View({0, 0, 0}, Quaternion::Identity()));
    const Vector3 down{0, -1, 0};
    const struct {
        Vector3 centre;
        bool visible;
    } kCases[] = {
        {{0, 0, 10}, true},     // in the view
        {{0, 40, 10}, true},    // above it: its shadow falls into it
        {{0, 80, 10}, false},   // too high for the rays' length
        {{0, -20, 10}, false},  // below it: its shadow falls away
        {{30, 40, 10}, false},  // above and far to the right
        {{0, 40, -10}, false},  // above and behind the eye
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(culler.VisibleAlong({c.centre, 1}, down, 50), c.visible)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
        // With no length the sweep is the sphere itself.
        EXPECT_EQ(culler.VisibleAlong({c.centre, 1}, down, 0), culler.Visible({c.centre, 1}));
    }
}

}  // namespace
