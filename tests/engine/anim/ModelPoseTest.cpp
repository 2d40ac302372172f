// A posed model: clips placed through the node tree, a fade blended halfway, a missing clip
// as the bind pose, skin matrices that carry bound vertices along; and the game's soldier,
// who lies down when he dies and moves his feet when he walks.

#include "engine/anim/ModelPose.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/ModelAsset.h"
#include "engine/render/ModelLoader.h"

namespace engine::test {
namespace {

ModelAsset::Channel Keys(int node, ModelAsset::Path path, std::vector<float> values) {
    ModelAsset::Channel c;
    c.node = node;
    c.path = path;
    c.times = {0, 1};
    c.values = std::move(values);
    return c;
}

// Root (1 m up) > Arm (1 m along x) > Hand (1 m further); "turn" swings the root 90 degrees
// about y, "lift" raises it 2 m; a skin binds Arm and Hand.
ModelAsset Arm() {
    ModelAsset::Contents c;
    c.nodes.resize(3);
    c.nodes[0] = {"Root", -1, {1}, {0, 1, 0}};
    c.nodes[1] = {"Arm", 0, {2}, {1, 0, 0}};
    c.nodes[2] = {"Hand", 1, {}, {1, 0, 0}};
    c.roots = {0};
    const Quaternion turned = Quaternion::AngleAxis(90, Vector3::Up());
    ModelAsset::Clip turn{"turn",
                          {Keys(0, ModelAsset::Path::Rotation,
                                {0, 0, 0, 1, turned.x, turned.y, turned.z, turned.w})}};
    ModelAsset::Clip lift{"lift", {Keys(0, ModelAsset::Path::Translation, {0, 1, 0, 0, 3, 0})}};
    c.clips = {turn, lift};
    ModelAsset::Skin skin;
    skin.joints = {1, 2};
    for (const Vector3 bindAt : {Vector3{1, 1, 0}, Vector3{2, 1, 0}})
        skin.inverseBindMatrices.push_back(
            Matrix4x4::TRS(-bindAt, Quaternion::Identity(), {1, 1, 1}).values);
    c.skins = {skin};
    return ModelAsset("arm.glb", std::move(c));
}

float Distance(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b);
}

TEST(ModelPoseTest, ClipsMoveChildrenThroughTheirParents) {
    const ModelAsset arm = Arm();
    const ModelPose bind = ModelPose::Bind(arm);
    EXPECT_LT(Distance(bind.Nodes()[2].Translation(), {2, 1, 0}), 1e-5f);

    const ModelPose turned = ModelPose::Blended(arm, {"turn", 1, false}, {}, 1);
    const Vector3 expected =
        Vector3{0, 1, 0} + Quaternion::AngleAxis(90, Vector3::Up()) * Vector3{2, 0, 0};
    EXPECT_LT(Distance(turned.Nodes()[2].Translation(), expected), 1e-5f);
    EXPECT_GT(Distance(expected, {2, 1, 0}), 1.0f);  // it did move
}

TEST(ModelPoseTest, AFadeHalfwayIsHalfOfEachAndAMissingClipIsTheBindPose) {
    const ModelAsset arm = Arm();
    const ModelPose half = ModelPose::Blended(arm, {"lift", 1, false}, {"lift", 0, false}, 0.5f);
    EXPECT_NEAR(half.Nodes()[0].Translation().y, 2, 1e-5f);
    const ModelPose fromBind = ModelPose::Blended(arm, {"lift", 1, false}, {}, 0.25f);
    EXPECT_NEAR(fromBind.Nodes()[0].Translation().y, 1.5f, 1e-5f);
    const ModelPose missing = ModelPose::Blended(arm, {"wave", 0.5, true}, {}, 1);
    EXPECT_LT(Distance(missing.Nodes()[2].Translation(), {2, 1, 0}), 1e-5f);
}

TEST(ModelPoseTest, JointMatricesCarryBoundVerticesWithTheirJoint) {
    const ModelAsset arm = Arm();
    const Vector3 fingerTip{2.5f, 1, 0};  // bound to Hand, half a metre past it
    for (const Matrix4x4& m : ModelPose::Bind(arm).JointMatrices(arm, 0))
        EXPECT_LT(Distance(m.MultiplyPoint(fingerTip), fingerTip), 1e-5f);

    const ModelPose turned = ModelPose::Blended(arm, {"turn", 1, false}, {}, 1);
    const Vector3 posed = turned.JointMatrices(arm, 0)[1].MultiplyPoint(fingerTip);
    const Vector3 expected =
        Vector3{0, 1, 0} + Quaternion::AngleAxis(90, Vector3::Up()) * Vector3{2.5f, 0, 0};
    EXPECT_LT(Distance(posed, expected), 1e-5f);
}

class SoldierPoseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loaded = ModelLoader::LoadFile(CANYON_SOURCE_DIR "/data/models/soldier.glb");
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
    }
    Vector3 At(const ModelPose& pose, const char* node) const {
        const int index = loaded.model->FindNode(node);
        EXPECT_GE(index, 0) << node;
        return index >= 0 ? pose.Nodes()[index].Translation() : Vector3{};
    }

    ModelLoader::Result loaded;
};

TEST_F(SoldierPoseTest, DeathEndsLyingAndHoldsThere) {
    const ModelAsset& soldier = *loaded.model;
    const ModelPose standing = ModelPose::Bind(soldier);
    EXPECT_NEAR(At(standing, "Hips").y, 0.97f, 0.01f);
    EXPECT_GT(At(standing, "Head").y, 1.4f);
    const double end = soldier.FindClip("death")->Duration();
    for (const double time : {end, end + 5}) {
        const ModelPose dead = ModelPose::Blended(soldier, {"death", time, false}, {}, 1);
        EXPECT_LT(At(dead, "Hips").y, 0.45f);
        EXPECT_LT(At(dead, "Head").y, 0.5f);
    }
}

TEST_F(SoldierPoseTest, WalkingMovesTheFeet) {
    const ModelAsset& soldier = *loaded.model;
    const double stride = soldier.FindClip("walk")->Duration() / 2;
    const ModelPose a = ModelPose::Blended(soldier, {"walk", 0, true}, {}, 1);
    const ModelPose b = ModelPose::Blended(soldier, {"walk", stride, true}, {}, 1);
    EXPECT_GT(Distance(At(a, "Foot_L"), At(b, "Foot_L")), 0.2f);
    EXPECT_GT(Distance(At(a, "Foot_R"), At(b, "Foot_R")), 0.2f);
    // The skin follows: a vertex at the foot's bind place goes where the foot went.
    const int skin = soldier.Nodes()[soldier.FindNode("Body")].skin;
    ASSERT_GE(skin, 0);
    const std::vector<int>& joints = soldier.Skins()[skin].joints;
    const int foot = soldier.FindNode("Foot_L");
    const size_t j = size_t(std::find(joints.begin(), joints.end(), foot) - joints.begin());
    ASSERT_LT(j, joints.size());
    const Vector3 bound = At(ModelPose::Bind(soldier), "Foot_L");
    EXPECT_LT(Distance(b.JointMatrices(soldier, skin)[j].MultiplyPoint(bound), At(b, "Foot_L")),
              1e-3f);
}

}  // namespace
}  // namespace engine::test
