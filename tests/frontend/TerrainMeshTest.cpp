// The terrain's mesh: two flat-shaded triangles per cell on the physics' own surface,
// sand on the floor, level strata up the cliffs.

#include "frontend/TerrainMesh.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/Heightfield.h"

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
    EXPECT_EQ(TerrainMesh::ColorOf(field, 7.2f, 0.5f, 0), TerrainMesh::ColorOf(field, 7.8f, 0.4f, 0));
}

}  // namespace
