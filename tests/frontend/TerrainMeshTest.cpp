// The terrain's mesh: two flat-shaded triangles per cell on the physics' own surface,
// sand on the floor, level strata up the cliffs, cut into chunks; in a world, one item per
// band of each chunk, nearest chunks first.

#include "frontend/TerrainMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/Heightfield.h"
#include "engine/physics/TerrainCollider.h"
#include "frontend/DrawBatches.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace {

using engine::Heightfield;
using engine::TerrainParams;
using engine::Vector3;

Heightfield Canyon() {
    TerrainParams p;
    p.areaMin = {-40, 0, -40};
    p.areaMax = {40, 0, 40};
    p.floorCorners = {{-8, 0, -8}, {8, 0, 8}};
    std::string error;
    return Heightfield::Build(p, error);
}

TEST(TerrainMeshTest, EveryCellIsTwoTrianglesOnTheSurfaceWithTheirFaceNormals) {
    const Heightfield field = Canyon();
    size_t vertices = 0;
    for (const TerrainMesh::Band& band : TerrainMesh::Bands(field)) {
        ASSERT_EQ(band.vertices.size() % 3, 0u);
        vertices += band.vertices.size();
        for (size_t k = 0; k < band.vertices.size(); k += 3) {
            const Vector3 a = band.vertices[k].position, b = band.vertices[k + 1].position,
                          c = band.vertices[k + 2].position;
            const Vector3 n = band.vertices[k].normal;
            EXPECT_EQ(n, band.vertices[k + 1].normal);
            EXPECT_GT(n.y, 0.0f);
            EXPECT_NEAR((b - a).Dot(n), 0.0f, 1e-3f);
            EXPECT_NEAR((c - a).Dot(n), 0.0f, 1e-3f);
            // The centre lies on the surface the physics meets.
            const Vector3 centre = (a + b + c) / 3;
            float h;
            ASSERT_TRUE(field.HeightAt(centre.x, centre.z, h));
            EXPECT_NEAR(centre.y, h, 1e-3f);
        }
    }
    EXPECT_EQ(vertices, static_cast<size_t>(field.CellsX() * field.CellsZ() * 6));
}

// Each chunk holds its own square of cells, every cell in exactly one chunk, so the view
// can drop the chunks it does not see.
TEST(TerrainMeshTest, ChunksCoverEveryCellOnceEachWithinItsSquare) {
    const Heightfield field = Canyon();
    const int cells = 16;
    const std::vector<TerrainMesh::Chunk> chunks = TerrainMesh::Chunks(field, cells);
    const auto across = [&](int n) { return static_cast<size_t>((n + cells - 1) / cells); };
    ASSERT_EQ(chunks.size(), across(field.CellsX()) * across(field.CellsZ()));
    const float side = cells * field.CellSize();
    size_t vertices = 0;
    for (const TerrainMesh::Chunk& chunk : chunks) {
        for (const TerrainMesh::Band& band : chunk.bands) {
            vertices += band.vertices.size();
            for (const PrimitiveMesh::Vertex& v : band.vertices) {
                EXPECT_LE(std::abs(v.position.x - chunk.centre.x), side / 2 + 1e-3f);
                EXPECT_LE(std::abs(v.position.z - chunk.centre.z), side / 2 + 1e-3f);
            }
        }
    }
    EXPECT_EQ(vertices, static_cast<size_t>(field.CellsX() * field.CellsZ() * 6));
}

// The floor (no corner above height 0) casts no shadow; everything that rises does.
TEST(TerrainMeshTest, OnlyTrianglesAboveTheFloorCastShadows) {
    const Heightfield field = Canyon();
    size_t floor = 0, casting = 0;
    for (const TerrainMesh::Band& band : TerrainMesh::Bands(field)) {
        for (size_t k = 0; k < band.vertices.size(); k += 3) {
            const float high = std::max({band.vertices[k].position.y,
                                         band.vertices[k + 1].position.y,
                                         band.vertices[k + 2].position.y});
            EXPECT_EQ(band.castsShadow, high > 0) << high;
            (band.castsShadow ? casting : floor) += 1;
        }
    }
    EXPECT_GE(floor, 64u * 2);  // the 16 m square of floor at the least
    EXPECT_GT(casting, floor);
}

TEST(TerrainMeshTest, TheFloorIsSandAndTheCliffsShowSeveralStrata) {
    const Heightfield field = Canyon();
    const engine::Color sand = TerrainMesh::ColorOf(field, 0, 1, 0);
    EXPECT_EQ(TerrainMesh::ColorOf(field, 0, 1, 0), sand);
    EXPECT_NE(TerrainMesh::ColorOf(field, 0, 1, 1), sand);  // a riverbed is darker
    EXPECT_LT(TerrainMesh::ColorOf(field, 0, 1, 1).r, sand.r);
    std::set<float> strata;
    for (float h = 3; h < 20; h += 1) strata.insert(TerrainMesh::ColorOf(field, h, 0.5f, 0).r);
    EXPECT_GE(strata.size(), 4u);
    // Within one stratum the colour holds: the bands are horizontal.
    EXPECT_EQ(TerrainMesh::ColorOf(field, 7.2f, 0.5f, 0),
              TerrainMesh::ColorOf(field, 7.8f, 0.4f, 0));
}

}  // namespace

namespace engine::test {
namespace {

class TerrainMeshInWorldTest : public PhysicsTest {};

// A band's look: its colour and whether it casts.
using Look = std::tuple<float, float, float, bool>;
Look LookOf(engine::Color c, bool castsShadow) {
    return {c.r, c.g, c.b, castsShadow};
}

// The renderer gets each chunk's bands once, draws them as items at the terrain's place
// under mesh keys of their own, nearest chunk first, and takes them back once the terrain
// is gone.
TEST_F(TerrainMeshInWorldTest, BandsAreItemsUploadedOnceAndReleasedWhenTheTerrainGoes) {
    SceneObject* ground = Object("Terrain", {100, 0, 0});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->areaMin = {-40, 0, -40};
    terrain->areaMax = {40, 0, 40};
    terrain->floorCorners = {{-8, 0, -8}, {8, 0, 8}};
    world->Step(1.0 / 60);
    const std::vector<TerrainMesh::Chunk> chunks = TerrainMesh::Chunks(*terrain->SharedField());
    ASSERT_GT(chunks.size(), 2u);
    std::map<Look, size_t> expected;  // look -> vertices
    size_t bands = 0;
    for (const TerrainMesh::Chunk& chunk : chunks) {
        for (const TerrainMesh::Band& band : chunk.bands) {
            expected[LookOf(band.color, band.castsShadow)] += band.vertices.size();
            ++bands;
        }
    }
    ASSERT_GT(expected.size(), 2u);

    TerrainMesh mesh;
    std::map<std::string, size_t> uploads;  // key -> vertices
    std::vector<std::string> released;
    const auto upload = [&](const std::string& key,
                            const std::vector<PrimitiveMesh::Vertex>& vertices) {
        EXPECT_FALSE(uploads.contains(key)) << key;
        uploads[key] = vertices.size();
    };
    const auto release = [&](const std::string& key) { released.push_back(key); };
    // Seen from beyond the terrain's -x, -z corner, then from beyond its +x, +z corner.
    for (const Vector3 eye : {Vector3{50, 5, -50}, Vector3{150, 5, 50}}) {
        std::vector<WorldDrawList::Item> items;
        mesh.AddBands(*world, eye, items, upload, release);
        ASSERT_EQ(items.size(), bands);
        std::map<Look, size_t> drawn;
        for (const WorldDrawList::Item& item : items) {
            EXPECT_TRUE(item.mesh.starts_with(TerrainMesh::kKeyPrefix));
            EXPECT_EQ(DrawBatches::MeshKey(item), item.mesh);  // not drawn as a box
            EXPECT_EQ(DrawBatches::CastsShadow(item), item.castsShadow);
            EXPECT_FLOAT_EQ(item.model.At(0, 3), 100.0f);
            drawn[LookOf(item.color, item.castsShadow)] += uploads.at(item.mesh);
        }
        EXPECT_EQ(drawn, expected);
        // Chunk by chunk, nearest first: "#terrain:T:CHUNK:BAND".
        float last = 0;
        for (const WorldDrawList::Item& item : items) {
            const std::string key = item.mesh.substr(0, item.mesh.rfind(':'));
            const size_t chunk = std::stoul(key.substr(key.rfind(':') + 1));
            ASSERT_LT(chunk, chunks.size());
            const float distance =
                Vector3::Distance(chunks[chunk].centre + Vector3{100, 0, 0}, eye);
            EXPECT_GE(distance, last) << item.mesh;
            last = distance;
        }
    }
    EXPECT_EQ(uploads.size(), bands);
    EXPECT_TRUE(released.empty());

    world->Destroy(ground);
    world->Step(1.0 / 60);
    std::vector<WorldDrawList::Item> items;
    mesh.AddBands(*world, {}, items, upload, release);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(released.size(), bands);
}

}  // namespace
}  // namespace engine::test
