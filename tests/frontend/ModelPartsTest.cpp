#include "frontend/ModelParts.h"
#include "frontend/SunLight.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/ModelLoader.h"
#include "tests/support/GltfBuilder.h"

namespace {

using engine::Vector3;

std::shared_ptr<const engine::ModelAsset> Loaded(const std::string& glb) {
    const auto result = engine::ModelLoader::LoadBytes(
        {reinterpret_cast<const std::uint8_t*>(glb.data()), glb.size()}, "parts.glb");
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.model;
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ModelPartsTest, PartsSitAtTheObjectTimesTheirPlaceInTheTree) {
    const auto model = Loaded(StaticTwoMaterialModel().Glb());
    const Matrix4 pose = Matrix4::Pose({10, 0, 0}, engine::Quaternion::Euler(0, 90, 0), {2, 2, 2});
    const std::vector<ModelParts::Placement> parts = ModelParts::Place(*model, pose);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].primitive, 1);
    // "Metal": the file's linear 0.55 drawn as sRGB, like every scene colour.
    EXPECT_NEAR(parts[1].color.b, 0.7674f, 1e-4f);
    EXPECT_NEAR(SunLight::ToLinear(parts[1].color.b), 0.55f, 1e-5f);
    // The body node sits at (-1, 2, 3) in the model: scaled by 2, turned a quarter round y.
    ExpectNear(parts[0].model.TransformPoint({0, 0, 0}), {10 + 6, 4, 2});
}

TEST(ModelPartsTest, ASkinnedMeshFollowsItsSkeletonAndKeepsItsJoints) {
    const auto model = Loaded(SkinnedModel().Glb());
    const Matrix4 pose = Matrix4::Translation({0, 0, 5});
    const std::vector<ModelParts::Placement> parts = ModelParts::Place(*model, pose);
    ASSERT_EQ(parts.size(), 1u);
    ExpectNear(parts[0].model.TransformPoint({1, 1, 1}), {1, 1, 6});
    const std::vector<ModelParts::Vertex> skinned = ModelParts::Vertices(*model, 0, 0);
    ASSERT_EQ(skinned.size(), 4u);
    EXPECT_EQ(skinned[2].joints[0], 1);
    EXPECT_EQ(skinned[2].color, (engine::Color{1, 1, 1, 1}));

    const std::vector<ModelParts::Vertex> plain =
        ModelParts::Vertices(*Loaded(StaticTwoMaterialModel().Glb()), 0, 0);
    EXPECT_EQ(plain[0].weights, (std::array<float, 4>{1, 0, 0, 0}));
}

}  // namespace
