// Every generated level stands on a terrain whose floor is flat at height 0 under and round
// everything it places (so play goes on as over open ground), and whose cliffs rise well
// above a man before the terrain ends. Read from the game's own scene files.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/Heightfield.h"

namespace engine::test {
namespace {

using nlohmann::json;

// Room round every placed thing that must be floor: a soldier's stride, a tank's length.
constexpr float kClearance = 8;

json ReadScene(const std::string& name) {
    std::ifstream in(std::string(CANYON_SOURCE_DIR) + "/data/scenes/" + name + ".json");
    EXPECT_TRUE(in) << name;
    return json::parse(in);
}

Vector3 ToVector(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

TerrainParams ParamsOf(const json& c) {
    TerrainParams p;
    p.areaMin = ToVector(c["areaMin"]);
    p.areaMax = ToVector(c["areaMax"]);
    p.cellSize = c["cellSize"];
    for (const json& v : c["floorCorners"]) p.floorCorners.push_back(ToVector(v));
    p.gentleWidth = c["gentleWidth"];
    p.gentleRise = c["gentleRise"];
    p.wallWidth = c["wallWidth"];
    p.wallHeight = c["wallHeight"];
    p.strataStep = c["strataStep"];
    p.roughness = c["roughness"];
    p.seed = c["seed"];
    for (const json& v : c["riverbed"]) p.riverbed.push_back(ToVector(v));
    p.riverbedWidth = c["riverbedWidth"];
    p.riverbedDepth = c["riverbedDepth"];
    return p;
}

// Positions of a tree's objects relative to `base`, and the terrain found in it.
void Walk(const json& objects, Vector3 base, std::vector<Vector3>& points,
          const json** terrain) {
    for (const json& o : objects) {
        Vector3 here = base;
        if (o.contains("position")) {
            here = base + ToVector(o["position"]);
            points.push_back(here);
        }
        if (o.contains("components")) {
            for (const json& c : o["components"]) {
                if (c["type"] == "TerrainCollider")
                    *terrain = &c;
            }
        }
        if (o.contains("children"))
            Walk(o["children"], here, points, terrain);
    }
}

void ExpectFloorUnder(const std::string& where, const json& terrain,
                      const std::vector<Vector3>& points) {
    std::string error;
    Heightfield field = Heightfield::Build(ParamsOf(terrain), error);
    ASSERT_EQ(error, "") << where;
    for (Vector3 p : points) {
        for (float dx = -kClearance; dx <= kClearance; dx += kClearance / 4) {
            for (float dz = -kClearance; dz <= kClearance; dz += kClearance / 4) {
                float h = -1;
                Vector3 n;
                ASSERT_TRUE(field.HeightAt(p.x + dx, p.z + dz, h, &n)) << where;
                ASSERT_EQ(h, 0.0f) << where << " near " << p.x << ", " << p.z;
            }
        }
    }
    // Closed in: walking out along x or z from the floor's middle meets a cliff.
    const Vector3 lo = field.Bounds().min, hi = field.Bounds().max;
    const Vector3 middle = (lo + hi) * 0.5f;
    for (Vector3 edge : {Vector3{lo.x + 1, 0, middle.z}, Vector3{hi.x - 1, 0, middle.z},
                         Vector3{middle.x, 0, lo.z + 1}, Vector3{middle.x, 0, hi.z - 1}}) {
        float h;
        ASSERT_TRUE(field.HeightAt(edge.x, edge.z, h)) << where;
        EXPECT_GT(h, 10.0f) << where << " at " << edge.x << ", " << edge.z;
    }
}

TEST(LevelTerrainTest, EachOfTheTenLevelsHasFloorUnderAllItPlaces) {
    const json scene = ReadScene("Game_Play");
    for (int i = 0; i < 10; ++i) {
        const std::string level = "L" + std::to_string(i);
        std::vector<Vector3> points;
        const json* terrain = nullptr;
        for (const json& o : scene["objects"]) {
            if ((o["name"] == level + "_World" || o["name"] == level + "_Static") &&
                o.contains("children")) {
                Walk(o["children"], {}, points, &terrain);
            }
        }
        ASSERT_NE(terrain, nullptr) << level;
        ASSERT_GT(points.size(), 10u) << level;
        ExpectFloorUnder(level, *terrain, points);
    }
}

TEST(LevelTerrainTest, EachFamilyLevelHasFloorUnderAllItPlaces) {
    for (const char* family : {"Truck", "Heli", "jet", "Enemies"}) {
        for (int k = 1; k <= 4; ++k) {
            const std::string name = family + std::to_string(k);
            const json scene = ReadScene(name);
            std::vector<Vector3> points;
            const json* terrain = nullptr;
            Walk(scene["objects"], {}, points, &terrain);
            ASSERT_NE(terrain, nullptr) << name;
            ExpectFloorUnder(name, *terrain, points);
        }
    }
}

}  // namespace
}  // namespace engine::test
