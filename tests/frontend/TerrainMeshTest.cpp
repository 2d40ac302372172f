// The terrain's mesh: two flat-shaded triangles per cell on the physics' own surface,
// sand on the floor, level strata up the cliffs; in a world, one item per band.

#include "frontend/TerrainMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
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

// The renderer gets each band's triangles once, draws them as items at the terrain's place
// under mesh keys of their own, and takes them back once the terrain is gone.
TEST_F(TerrainMeshInWorldTest, BandsAreItemsUploadedOnceAndReleasedWhenTheTerrainGoes) {
    SceneObject* ground = Object("Terrain", {100, 0, 0});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->areaMin = {-40, 0, -40};
    terrain->areaMax = {40, 0, 40};
    terrain->floorCorners = {{-8, 0, -8}, {8, 0, 8}};
    world->Step(1.0 / 60);
    const std::vector<TerrainMesh::Band> bands = TerrainMesh::Bands(*terrain->SharedField());
    ASSERT_GT(bands.size(), 2u);

    TerrainMesh mesh;
    std::map<std::string, size_t> uploads;  // key -> vertices
    std::vector<std::string> released;
    const auto upload = [&](const std::string& key,
                            const std::vector<PrimitiveMesh::Vertex>& vertices) {
        EXPECT_FALSE(uploads.contains(key)) << key;
        uploads[key] = vertices.size();
    };
    const auto release = [&](const std::string& key) { released.push_back(key); };
    for (int frame = 0; frame < 2; ++frame) {
        std::vector<WorldDrawList::Item> items;
        mesh.AddBands(*world, items, upload, release);
        ASSERT_EQ(items.size(), bands.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(items[i].mesh.starts_with(TerrainMesh::kKeyPrefix));
            EXPECT_EQ(DrawBatches::MeshKey(items[i]), items[i].mesh);  // not drawn as a box
            EXPECT_EQ(uploads.at(items[i].mesh), bands[i].vertices.size());
            EXPECT_EQ(items[i].color, bands[i].color);
            EXPECT_TRUE(DrawBatches::CastsShadow(items[i]));
            EXPECT_FLOAT_EQ(items[i].model.At(0, 3), 100.0f);
        }
    }
    EXPECT_EQ(uploads.size(), bands.size());
    EXPECT_TRUE(released.empty());

    world->Destroy(ground);
    world->Step(1.0 / 60);
    std::vector<WorldDrawList::Item> items;
    mesh.AddBands(*world, items, upload, release);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(released.size(), bands.size());
}

}  // namespace
}  // namespace engine::test
