// The game's models as the window draws them on their objects: an animated soldier's
// skinned parts carry his pose's joint matrices (a still one's none, so alike ones still
// batch), a held rifle sits with its Grip on his hand, swaps recolour, parts draw only the
// nodes named, the helicopter's rotors turn, and a name the model lacks is told once.

#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineTypes.h"
#include "engine/anim/ModelAnimation.h"
#include "engine/anim/ModelPose.h"
#include "engine/core/World.h"
#include "engine/render/JointAttachment.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ModelLoader.h"
#include "frontend/DrawBatches.h"
#include "frontend/ModelMeshes.h"
#include "frontend/SunLight.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/GltfBuilder.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

class PosedModelMeshesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        world = std::make_unique<engine::World>();
    }

    SceneObject* Wearing(const char* name, const char* model, Vector3 at) {
        SceneObject* o = world->CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* filter = o->AddComponent<engine::MeshFilter>();
        filter->mesh = engine::Mesh("capsule");
        filter->model = model;
        return o;
    }

    std::vector<WorldDrawList::Item> Draw(const SceneObject* object) {
        const auto& t = object->GetTransform();
        WorldDrawList::Item item;
        item.mesh = "capsule";
        item.modelFile = object->GetComponent<engine::MeshFilter>()->model;
        item.object = object;
        item.model = Matrix4::Pose(t.Position(), t.Rotation(), t.LossyScale());
        std::vector<WorldDrawList::Item> parts;
        EXPECT_TRUE(models.AddParts(
            item, parts, [&](const std::string& key, const auto& vertices, const auto& influences) {
                skinnedUploads[key] = !influences.empty();
                EXPECT_TRUE(influences.empty() || influences.size() == vertices.size()) << key;
            }));
        return parts;
    }

    // A material's colour as drawn: the file's linear colour as sRGB.
    static engine::Color Material(const char* file, const char* name) {
        const auto loaded = engine::ModelLoader::LoadFile(Folder() / file);
        const engine::Color linear =
            loaded.model->Materials()[loaded.model->FindMaterial(name)].baseColor;
        return {SunLight::ToSrgb(linear.r), SunLight::ToSrgb(linear.g), SunLight::ToSrgb(linear.b),
                linear.a};
    }
    static std::filesystem::path Folder() {
        return std::filesystem::path(CANYON_SOURCE_DIR) / "data" / "models";
    }

    std::unique_ptr<engine::World> world;
    ModelMeshes models{Folder()};
    std::map<std::string, bool> skinnedUploads;
};

TEST_F(PosedModelMeshesTest, AnAnimatedFigureCarriesItsPoseAndAStillOneBatches) {
    SceneObject* fallen = Wearing("Fallen", "soldier.glb", {3, 0, 0});
    auto* animation = fallen->AddComponent<engine::ModelAnimation>();
    animation->clip = "death";
    animation->loop = false;
    SceneObject* standing = Wearing("Standing", "soldier.glb", {1, 0, 0});
    engine::test::Step(*world, 120);

    const std::vector<WorldDrawList::Item> dead = Draw(fallen);
    const std::vector<WorldDrawList::Item> still = Draw(standing);
    ASSERT_FALSE(dead.empty());
    ASSERT_EQ(dead.size(), still.size());
    for (size_t i = 0; i < dead.size(); ++i) {
        EXPECT_TRUE(skinnedUploads.at(dead[i].mesh));
        ASSERT_TRUE(dead[i].jointPalette);
        EXPECT_EQ(dead[i].jointPalette->size(), 17u * 16u);          // the people's 17 joints
        EXPECT_EQ(dead[i].jointPalette, dead.front().jointPalette);  // one per figure
        EXPECT_FALSE(still[i].jointPalette);
    }
    // The hips' joint matrix takes the bind-pose hips (0.97 m up) down to the ground.
    const float* hips = dead.front().jointPalette->data();
    const float hipsY = hips[1] * 0 + hips[5] * 0.97f + hips[9] * 0 + hips[13];
    EXPECT_LT(hipsY, 0.45f);

    // Two still soldiers share each primitive's draw; a posed one's primitives are their own.
    const std::vector<WorldDrawList::Item> alsoStill = Draw(Wearing("Also", "soldier.glb", {}));
    std::vector<const WorldDrawList::Item*> all;
    for (const auto* list : {&dead, &still, &alsoStill})
        for (const auto& part : *list) all.push_back(&part);
    EXPECT_EQ(DrawBatches::Group(all).size(), 2 * dead.size());
}

TEST_F(PosedModelMeshesTest, AHeldRifleHasItsGripOnTheHand) {
    SceneObject* soldier = Wearing("Soldier", "soldier.glb", {2, 0, 5});
    soldier->GetTransform().SetEulerAngles({0, 90, 0});
    soldier->AddComponent<engine::ModelAnimation>()->clip = "aim";
    SceneObject* rifle = Wearing("Rifle", "rifle.glb", {0, 1, 0});
    auto* held = rifle->AddComponent<engine::JointAttachment>();
    held->holder = engine::ObjectRef(soldier);
    held->joint = "Hand_R";
    held->grip = "Grip";
    engine::test::Step(*world, 20);

    const auto soldierModel = engine::ModelLoader::LoadFile(Folder() / "soldier.glb").model;
    const auto rifleModel = engine::ModelLoader::LoadFile(Folder() / "rifle.glb").model;
    const auto* animation = soldier->GetComponent<engine::ModelAnimation>();
    const engine::ModelPose pose = engine::ModelPose::Of(*soldierModel, *animation);
    const Vector3 handInModel = pose.Nodes()[soldierModel->FindNode("Hand_R")].Translation();
    const auto& t = soldier->GetTransform();
    const Vector3 hand = t.Position() + t.Rotation() * handInModel;

    const std::vector<WorldDrawList::Item> parts = Draw(rifle);
    ASSERT_FALSE(parts.empty());
    // Each part sits at root x its node; the grip's place is root x grip, which is the hand.
    const engine::ModelPose bind = engine::ModelPose::Bind(*rifleModel);
    const engine::Matrix4x4 grip = bind.Nodes()[rifleModel->FindNode("Grip")];
    const engine::Matrix4x4 weapon = bind.Nodes()[rifleModel->FindNode("Weapon")];
    const Matrix4 root = parts.front().model * Matrix4(weapon.AffineInverse());
    const Vector3 gripAt = root.TransformPoint(grip.Translation());
    EXPECT_LT(Vector3::Distance(gripAt, hand), 1e-3f);
    EXPECT_GT(Vector3::Distance(gripAt, rifle->GetTransform().Position()), 0.5f);
}

TEST_F(PosedModelMeshesTest, SwapsRecolourAndPartsDrawOnlyTheirNodes) {
    SceneObject* enemy = Wearing("Enemy", "soldier.glb", {});
    enemy->GetComponent<engine::MeshFilter>()->materialSwaps = {"Uniform_Player=Uniform_Enemy"};
    const std::vector<WorldDrawList::Item> parts = Draw(enemy);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].color, Material("soldier.glb", "Uniform_Enemy"));  // primitive 0

    SceneObject* rotorOnly = Wearing("Rotor", "helicopter.glb", {});
    rotorOnly->GetComponent<engine::MeshFilter>()->parts = {"MainRotor"};
    SceneObject* whole = Wearing("Whole", "helicopter.glb", {});
    const std::vector<WorldDrawList::Item> rotor = Draw(rotorOnly);
    const std::vector<WorldDrawList::Item> all = Draw(whole);
    ASSERT_FALSE(rotor.empty());
    EXPECT_LT(rotor.size(), all.size());
    for (const auto& part : rotor) EXPECT_NE(part.mesh.find("helicopter.glb"), std::string::npos);
    // At its place in the model: the hub, 3.15 m up.
    EXPECT_NEAR(rotor[0].model.TransformPoint({0, 0, 0}).y, 3.15f, 1e-3f);
}

TEST_F(PosedModelMeshesTest, TheHelicoptersSpinTurnsItsRotors) {
    SceneObject* heli = Wearing("Heli", "helicopter.glb", {});
    heli->GetComponent<engine::MeshFilter>()->parts = {"MainRotor"};
    auto* animation = heli->AddComponent<engine::ModelAnimation>();
    animation->clip = "spin";
    engine::test::Step(*world, 1);
    const Matrix4 before = Draw(heli).front().model;
    models.NewFrame();
    engine::test::Step(*world, 3);  // 1/20 s: a fifth of a turn
    const Matrix4 after = Draw(heli).front().model;
    const Vector3 blade = before.TransformPoint({0, 0, 1}) - before.TransformPoint({0, 0, 0});
    const Vector3 turned = after.TransformPoint({0, 0, 1}) - after.TransformPoint({0, 0, 0});
    EXPECT_NEAR(blade.y, 0, 1e-4f);
    EXPECT_NEAR(std::acos(std::clamp(blade.Dot(turned), -1.0f, 1.0f)) * 180 / 3.14159265f, 72,
                0.5f);
}

TEST_F(PosedModelMeshesTest, NamesTheModelLacksAreToldOnceAndTheRestIsDrawn) {
    SceneObject* odd = Wearing("Odd", "soldier.glb", {});
    odd->GetComponent<engine::MeshFilter>()->materialSwaps = {"Uniform_Player=Plaid",
                                                              "Head_0=Head_1"};
    testing::internal::CaptureStderr();
    const std::vector<WorldDrawList::Item> first = Draw(odd);
    models.NewFrame();
    Draw(odd);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told,
              "canyon: model soldier.glb: material swap \"Uniform_Player=Plaid\": no "
              "material \"Plaid\" (MeshFilter of Odd)\n");
    ASSERT_GT(first.size(), 1u);
    EXPECT_EQ(first[0].color, Material("soldier.glb", "Uniform_Player"));
    EXPECT_EQ(first[1].color, Material("soldier.glb", "Head_1"));
}

TEST(PosedModelMeshesLimitTest, ASkinLongerThanThePaletteIsRefusedByName) {
    // The fixture's two-joint rig with 31 more joints: 33, one past the palette.
    GltfBuilder b = SkinnedModel();
    tinygltf::Skin& skin = b.model.skins[0];
    std::vector<float> inverseBinds(16 * 33, 0);
    for (int j = 0; j < 33; ++j) {
        for (int d = 0; d < 4; ++d) inverseBinds[j * 16 + d * 5] = 1;
        if (j >= 2) {
            const int extra = b.Node("Extra" + std::to_string(j));
            b.model.nodes[0].children.push_back(extra);
            skin.joints.push_back(extra);
        }
    }
    skin.inverseBindMatrices =
        b.Accessor(inverseBinds, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 33);
    engine::test::TempFolder folder;
    engine::test::WriteBytes(folder / "crowd.glb", b.Glb());
    ModelMeshes models(folder.Path());
    WorldDrawList::Item item;
    item.mesh = "capsule";
    item.modelFile = "crowd.glb";
    std::vector<WorldDrawList::Item> parts;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(models.AddParts(item, parts, [](const auto&, const auto&, const auto&) {}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "canyon: model crowd.glb not drawn: skin \"Rig\" has 33 joints; the window poses at "
              "most 32\n");
    EXPECT_TRUE(parts.empty());
}

}  // namespace
