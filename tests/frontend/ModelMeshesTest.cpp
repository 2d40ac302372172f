// The models as the renderer's own items: each primitive of a model that loads becomes an
// item with a mesh of its own, handed over once; a model that does not load adds nothing.

#include "frontend/ModelMeshes.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/DrawBatches.h"

namespace {

TEST(ModelMeshesTest, PartsAreItemsAtThePoseWithTheirTrianglesHandedOverOnce) {
    ModelMeshes models(std::filesystem::path(CANYON_TEST_DATA) / "models");
    WorldDrawList::Item item;
    item.mesh = "capsule";
    item.modelFile = "figure.glb";
    item.model = Matrix4::Translation({5, 0, -2});
    std::map<std::string, size_t> uploads;  // key -> vertices
    const ModelMeshes::Upload upload = [&](const std::string& key,
                                           const std::vector<PrimitiveMesh::Vertex>& vertices,
                                           const std::vector<ModelMeshes::Influence>&) {
        EXPECT_FALSE(uploads.contains(key)) << key;
        uploads[key] = vertices.size();
    };
    std::vector<WorldDrawList::Item> parts;
    ASSERT_TRUE(models.AddParts(item, parts, upload));
    ASSERT_TRUE(models.AddParts(item, parts, upload));
    ASSERT_FALSE(parts.empty());
    ASSERT_EQ(parts.size() % 2, 0u);
    EXPECT_EQ(uploads.size(), parts.size() / 2);
    for (const WorldDrawList::Item& part : parts) {
        EXPECT_TRUE(part.mesh.starts_with(ModelMeshes::kKeyPrefix));
        EXPECT_EQ(DrawBatches::MeshKey(part), part.mesh);  // its own mesh, not a box
        ASSERT_TRUE(uploads.contains(part.mesh));
        EXPECT_GT(uploads[part.mesh], 0u);
        EXPECT_EQ(uploads[part.mesh] % 3, 0u);  // a triangle list
    }
}

TEST(ModelMeshesTest, AModelThatDoesNotLoadAddsNothing) {
    ModelMeshes models(std::filesystem::path(CANYON_TEST_DATA) / "models");
    WorldDrawList::Item item;
    item.mesh = "capsule";
    item.modelFile = "missing.glb";
    std::vector<WorldDrawList::Item> parts;
    EXPECT_FALSE(models.AddParts(item, parts, [](const std::string&, const auto&, const auto&) {
        ADD_FAILURE() << "nothing to hand over";
    }));
    EXPECT_TRUE(parts.empty());
}

}  // namespace
