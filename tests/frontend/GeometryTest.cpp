// The window's pure geometry: primitive meshes, transforms and the interface layout.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "frontend/Matrix4.h"
#include "frontend/PrimitiveMesh.h"
#include "frontend/UiLayout.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The mesh is held as a callable, so it is built inside the test body and not while the suite is
// being registered.
struct MeshCase {
    const char* name;
    std::function<std::vector<PrimitiveMesh::Vertex>()> make;
    Vector3 low, high;  // the bounds the shape must reach and stay in
};

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

// One walk over the list checks every triangle and gathers the bounds, which are compared at the
// end. A shape that stays inside its box without touching each side fails as well as one that
// sticks out.
TEST_P(PrimitiveMeshTest, FillsItsBoundsWithOutwardFlatTriangles) {
    const MeshCase& c = GetParam();
    std::vector<PrimitiveMesh::Vertex> vertices = c.make();
    ASSERT_FALSE(vertices.empty());
    // The vertices form a plain triangle list without indices. The loop reads i + 1 and i + 2, so
    // a leftover vertex would send it past the end.
    ASSERT_EQ(vertices.size() % 3, 0u);
    // The box starts inside out, so the first vertex replaces both corners whatever its position.
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < vertices.size(); i += 3) {
        const Vector3 n = vertices[i].normal;
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        // Flat: the three corners share the face normal; outward: away from the origin.
        EXPECT_EQ(n, vertices[i + 1].normal);
        EXPECT_EQ(n, vertices[i + 2].normal);
        const Vector3 centre =
            (vertices[i].position + vertices[i + 1].position + vertices[i + 2].position) / 3.0f;
        // This works because each shape is convex and has the origin at its middle. The plane
        // passes through the origin, so its product is 0, and the small negative limit leaves room
        // for rounding.
        EXPECT_GE(n.Dot(centre), -1e-6f) << c.name << " triangle " << i / 3;
        for (int k = 0; k < 3; ++k) {
            const Vector3 p = vertices[i + k].position;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }
    for (auto [got, want] : {std::pair{low, c.low}, std::pair{high, c.high}}) {
        EXPECT_NEAR(got.x, want.x, 1e-4f) << c.name;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << c.name;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << c.name;
    }
}

// Capsule takes a radius and a full height with the caps included: 1.8 reaches 0.9 up and down. A
// height of 0.2 is less than the two caps of radius 0.5 need, so the bounds stay those of a
// sphere. The case names become test names, for which GoogleTest wants letters and digits without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(
        MeshCase{
            "box", [] { return PrimitiveMesh::Box(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        MeshCase{"sphere",
                 [] { return PrimitiveMesh::Sphere(); },
                 {-0.5f, -0.5f, -0.5f},
                 {0.5f, 0.5f, 0.5f}},
        MeshCase{"capsule",
                 [] { return PrimitiveMesh::Capsule(0.4f, 1.8f); },
                 {-0.4f, -0.9f, -0.4f},
                 {0.4f, 0.9f, 0.4f}},
        MeshCase{"shortCapsuleIsASphere",
                 [] { return PrimitiveMesh::Capsule(0.5f, 0.2f); },
                 {-0.5f, -0.5f, -0.5f},
                 {0.5f, 0.5f, 0.5f}},
        MeshCase{"plane", [] { return PrimitiveMesh::Plane(); }, {-5, 0, -5}, {5, 0, 5}},
        MeshCase{"wreckPieceIsABox",
                 [] { return PrimitiveMesh::ByName("wreck_door"); },
                 {-0.5f, -0.5f, -0.5f},
                 {0.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Matrix4Test, ViewLooksDownTheCamerasForwardAndKeepsRightOnTheRight) {
    const Vector3 eye{10, 2, -3};
    const Quaternion turn = Quaternion::Euler(0, 90, 0);  // facing +x
    const Matrix4 view = Matrix4::View(eye, turn);
    // In world space this point is (15, 2, -3), five units along +x from the eye.
    const Vector3 ahead = view.TransformPoint(eye + turn * Vector3{0, 0, 5});
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    EXPECT_NEAR(ahead.z, -5, 1e-4f);  // OpenGL looks down -z
    // Looking ahead alone can't tell a z flip from a half turn, since both give z = -5. A half
    // turn would bring this point to x = -2.
    const Vector3 right = view.TransformPoint(eye + turn * Vector3{2, 1, 0});
    EXPECT_NEAR(right.x, 2, 1e-4f);
    EXPECT_NEAR(right.y, 1, 1e-4f);
}

TEST(Matrix4Test, PerspectiveMapsNearAndFarToTheDepthRangeEnds) {
    const Matrix4 projection = Matrix4::Perspective(60, 16.0f / 9, 0.5f, 100);
    // TransformPoint has to divide by w here, as depth reaches -1 and 1 only after that division.
    EXPECT_NEAR(projection.TransformPoint({0, 0, -0.5f}).z, -1, 1e-4f);
    EXPECT_NEAR(projection.TransformPoint({0, 0, -100}).z, 1, 1e-3f);
    // The top edge of a 60 degree view at distance d is d * tan(30 degrees).
    EXPECT_NEAR(projection.TransformPoint({0, 10 * std::tan(0.5235988f), -10}).y, 1, 1e-4f);
}

// The scale is uneven so that the order shows: (1, 0, 0) grows to (2, 0, 0), turns to (0, 0, -2)
// and moves to (1, 0, -2). Turning first would end at (1, 0, -1).
TEST(Matrix4Test, PoseScalesThenTurnsThenMoves) {
    const Matrix4 pose = Matrix4::Pose({1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    const Vector3 p = pose.TransformPoint({1, 0, 0});  // scaled to 2, turned to -z... then moved
    const Vector3 expected = Vector3{1, 0, 0} + Quaternion::Euler(0, 90, 0) * Vector3{2, 0, 0};
    EXPECT_NEAR(p.x, expected.x, 1e-4f);
    EXPECT_NEAR(p.z, expected.z, 1e-4f);
}

// `rect` gives a centre and a size on the 1280x720 reference screen; `expected` gives the left and
// top edges in window pixels, with y counted downwards in both.
struct LayoutCase {
    const char* name;
    int width, height;
    engine::UiRect rect;
    UiLayout::PixelRect expected;
};

class UiLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UiLayoutTest, PlacesTheRectInWindowPixels) {
    const LayoutCase& c = GetParam();
    const UiLayout::PixelRect r = UiLayout(c.width, c.height).Place(c.rect);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

// A centre scales per axis, a size by the smaller of the two factors: at 1920x720 the centre 640
// becomes 960, the size stays 48, and the left edge is 960 - 24 = 936. A rect as large as the
// reference follows each axis by itself, so a full-screen panel leaves no bars.
INSTANTIATE_TEST_SUITE_P(
    Windows, UiLayoutTest,
    ::testing::Values(
        LayoutCase{"referenceSize", 1280, 720, {{1180, 30, 0}, {160, 40, 0}}, {1100, 10, 160, 40}},
        LayoutCase{"doubleSize", 2560, 1440, {{1180, 30, 0}, {160, 40, 0}}, {2200, 20, 320, 80}},
        // Wider than the reference: the centre follows the width, the size keeps its shape.
        LayoutCase{"wideKeepsShape", 1920, 720, {{640, 360, 0}, {48, 48, 0}}, {936, 336, 48, 48}},
        LayoutCase{"wideStretchesFullWidth",
                   1920,
                   720,
                   {{640, 360, 0}, {1280, 720, 0}},
                   {0, 0, 1920, 720}},
        LayoutCase{"tallStretchesFullHeight",
                   1280,
                   1440,
                   {{640, 360, 0}, {1280, 720, 0}},
                   {0, 0, 1280, 1440}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
