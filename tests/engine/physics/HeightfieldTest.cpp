// The terrain's height grid: flat floor at 0, cliffs beyond, the same grid on every build,
// normals up the slope, and ray casts from every side.

#include "engine/physics/Heightfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine::test {
namespace {

// A floor from (-10, -10) to (10, 30) in a 120 x 140 grid of 2 m cells.
TerrainParams Canyon() {
    TerrainParams p;
    p.areaMin = {-50, 0, -50};
    p.areaMax = {70, 0, 90};
    p.cellSize = 2;
    p.floorCorners = {{-10, 0, -10}, {10, 0, 30}};
    p.riverbed = {{-50, 0, 6}, {70, 0, 6}};
    p.riverbedWidth = 8;
    p.seed = 7;
    return p;
}

Heightfield Build(const TerrainParams& p) {
    std::string error;
    Heightfield f = Heightfield::Build(p, error);
    EXPECT_EQ(error, "");
    return f;
}

TEST(HeightfieldTest, FloorIsExactlyZeroAndTheCliffsRiseAroundIt) {
    Heightfield f = Build(Canyon());
    for (float x = -10; x <= 10; x += 0.37f) {
        for (float z = -10; z <= 30; z += 0.53f) {
            float h = -1;
            Vector3 n;
            ASSERT_TRUE(f.HeightAt(x, z, h, &n));
            ASSERT_EQ(h, 0.0f) << x << ", " << z;
            ASSERT_EQ(n, Vector3::Up());
        }
    }
    // Past the gentle slope and the cliff: the plateau, well above a man.
    float h;
    for (Vector3 p : {Vector3{-45, 0, 10}, Vector3{60, 0, 10}, Vector3{0, 0, -45}, Vector3{0, 0, 85}}) {
        ASSERT_TRUE(f.HeightAt(p.x, p.z, h));
        EXPECT_GT(h, 15.0f) << p.x << ", " << p.z;
    }
    // The gentle slope just off the floor stays low and walkable.
    Vector3 n;
    ASSERT_TRUE(f.HeightAt(15, 10, h, &n));
    EXPECT_GT(h, 0.0f);
    EXPECT_LT(h, 1.0f);
    EXPECT_GT(n.y, 0.95f);
    EXPECT_FALSE(f.HeightAt(-51, 0, h));
    EXPECT_FALSE(f.HeightAt(0, 91, h));
}

TEST(HeightfieldTest, SameParametersGiveTheSameGridAndTheSeedChangesTheCliffs) {
    Heightfield a = Build(Canyon()), b = Build(Canyon());
    TerrainParams other = Canyon();
    other.seed = 8;
    Heightfield c = Build(other);
    ASSERT_EQ(a.CellsX(), 60);
    ASSERT_EQ(a.CellsZ(), 70);
    bool differs = false;
    for (int j = 0; j <= a.CellsZ(); ++j) {
        for (int i = 0; i <= a.CellsX(); ++i) {
            ASSERT_EQ(a.Vertex(i, j).y, b.Vertex(i, j).y);
            differs = differs || a.Vertex(i, j).y != c.Vertex(i, j).y;
        }
    }
    EXPECT_TRUE(differs);
}

TEST(HeightfieldTest, NormalsTiltAwayFromTheCliffAndMatchTheTriangles) {
    Heightfield f = Build(Canyon());
    // East of the floor the ground climbs towards +x: the normal leans to -x on the
    // slope; higher up, ledges and rough rock tilt every way, but the normal is always
    // the surface's own.
    for (float x = 13.5f; x < 40; x += 2) {  // inside a cell, away from its edges
        float h;
        Vector3 n;
        ASSERT_TRUE(f.HeightAt(x, 10.5f, h, &n));
        if (x < 18) {
            EXPECT_LT(n.x, 0.0f) << x;
        }
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
        // The normal is the slope of the surface: a small step along x agrees.
        float h2;
        ASSERT_TRUE(f.HeightAt(x + 0.01f, 10.5f, h2));
        EXPECT_NEAR((h2 - h) / 0.01f, -n.x / n.y, 0.05f) << x;
    }
    // Vertices are on the surface.
    float h;
    Vector3 v = f.Vertex(40, 20);
    ASSERT_TRUE(f.HeightAt(v.x, v.z, h));
    EXPECT_NEAR(h, v.y, 1e-4f);
}

TEST(HeightfieldTest, RiverbedSinksOutsideTheFloorOnly) {
    Heightfield f = Build(Canyon());
    TerrainParams dry = Canyon();
    dry.riverbed.clear();
    Heightfield g = Build(dry);
    float h, hDry;
    ASSERT_TRUE(f.HeightAt(0, 6, h));
    EXPECT_EQ(h, 0.0f);
    ASSERT_TRUE(f.HeightAt(18, 6, h));
    ASSERT_TRUE(g.HeightAt(18, 6, hDry));
    EXPECT_LT(h, hDry);
    // Vertices on the line are marked for their colour.
    EXPECT_EQ(f.RiverbedAt(25, 28), 1.0f);  // (0, 6): on the line
    EXPECT_EQ(f.RiverbedAt(25, 27), 0.5f);  // (0, 4): 2 m off it, a quarter of its width
    EXPECT_EQ(f.RiverbedAt(25, 40), 0.0f);
}

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hits;
    float distance;  // when it hits
};

TEST(HeightfieldTest, RaysEnterTheSurfaceOnceFromAbove) {
    Heightfield f = Build(Canyon());
    float wall;
    ASSERT_TRUE(f.HeightAt(40, 10, wall));
    const RayCase cases[] = {
        {"straight down onto the floor", {3, 10, 4}, {0, -1, 0}, 100, true, 10},
        {"slanting onto the floor", {0, 4, 0}, Vector3(3, -4, 0).Normalized(), 100, true, 5},
        {"short and slanting, all over the floor", {0, 2, 0}, Vector3(1, -1, 0).Normalized(), 5, true, 2.8284271f},
        {"short and level, all over the floor", {0, 2, 0}, {1, 0, 0}, 5, false, 0},
        {"too short to reach", {3, 10, 4}, {0, -1, 0}, 9.5f, false, 0},
        {"level across the floor, a man's height up", {-5, 1.5f, 10}, {1, 0, 0}, 200, true, -1},
        {"along the floor itself", {-5, 0, 10}, {0, 0, 1}, 15, false, 0},
        {"grazing just above the floor", {-9, 0.01f, 0}, {1, 0, 0}, 18, false, 0},
        {"from under the floor, upwards", {0, -1, 0}, {0, 1, 0}, 100, false, 0},
        {"from inside the cliff, outwards", {40, wall - 1, 10}, {-1, 0, 0}, 100, false, 0},
        {"up into the sky", {0, 1, 0}, Vector3(1, 1, 0).Normalized(), 300, false, 0},
        {"beside the grid, parallel to it", {-60, 5, 0}, {0, 0, 1}, 300, false, 0},
        {"from outside the grid, down into it", {-60, 40, 10}, Vector3(1, -0.2f, 0).Normalized(), 300, true, -1},
    };
    for (const RayCase& c : cases) {
        HeightfieldHit hit;
        bool got = f.Raycast(c.origin, c.direction, c.maxDistance, hit);
        ASSERT_EQ(got, c.hits) << c.name << " at " << hit.distance;
        if (!got)
            continue;
        Vector3 point = c.origin + c.direction * hit.distance;
        float h;
        ASSERT_TRUE(f.HeightAt(point.x, point.z, h)) << c.name;
        EXPECT_NEAR(point.y, h, 1e-3f) << c.name;
        if (c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        }
        EXPECT_LT(hit.normal.Dot(c.direction), 0.0f) << c.name;
    }
}

TEST(HeightfieldTest, ALevelShotAcrossTheFloorEndsInTheCliff) {
    Heightfield f = Build(Canyon());
    HeightfieldHit hit;
    ASSERT_TRUE(f.Raycast({0, 1.5f, 10}, {1, 0, 0}, 200, hit));
    // Not on the floor: beyond its edge (10) and the flat cell round it.
    EXPECT_GT(hit.distance, 12.0f);
    EXPECT_LT(hit.distance, 45.0f);
    EXPECT_LT(hit.normal.x, 0.0f);
}

TEST(HeightfieldTest, SpheresTouchTheFloorAndArePushedOutOfIt) {
    Heightfield f = Build(Canyon());
    Vector3 point, normal;
    float separation;
    f.SphereContact({0, 0.3f, 0}, 0.5f, point, normal, separation);
    EXPECT_NEAR(separation, -0.2f, 1e-5f);
    EXPECT_EQ(normal, Vector3::Up());
    f.SphereContact({0, 2, 0}, 0.5f, point, normal, separation);
    EXPECT_NEAR(separation, 1.5f, 1e-5f);
    f.SphereContact({0, -0.5f, 0}, 0.5f, point, normal, separation);  // sunk below the floor
    EXPECT_NEAR(separation, -1.0f, 1e-5f);
    EXPECT_EQ(normal, Vector3::Up());
    EXPECT_GT(f.SegmentClearance({-5, 1.5f, 0}, {5, 1.5f, 20}), 1.0f);
    EXPECT_EQ(f.SegmentClearance({-5, 1.5f, 0}, {5, -0.1f, 0}), 0.0f);
}

TEST(HeightfieldTest, BadParametersNameTheFieldAndGiveAnEmptyField) {
    TerrainParams p = Canyon();
    p.cellSize = 0;
    std::string error;
    Heightfield f = Heightfield::Build(p, error);
    EXPECT_NE(error.find("cellSize"), std::string::npos);
    EXPECT_TRUE(f.Empty());
    HeightfieldHit hit;
    EXPECT_FALSE(f.Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    p = Canyon();
    p.floorCorners.pop_back();
    Heightfield::Build(p, error);
    EXPECT_NE(error.find("floorCorners"), std::string::npos);
    p = Canyon();
    p.areaMax = {-60, 0, 0};
    Heightfield::Build(p, error);
    EXPECT_NE(error.find("areaMax"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
