// Renderers, materials, mesh filters and image sprites: defaults, own copies of materials,
// mesh names, and the fields as scene data sees them.

#include "engine/render/Renderer.h"

#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/data/FieldJson.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

using json = nlohmann::json;

// Registers the engine's types for each test, because scene data reaches components and fields
// through their registered names.
class RendererTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
    }

    std::optional<std::string> Set(Component& component, const std::string& field,
                                   const json& value) {
        // Returns nothing on success and the error text on refusal, so callers compare with
        // std::nullopt to check that a value was taken.
        return FieldJson::SetField(component, field, value, FieldJson::WorldResolver(*world));
    }
};

TEST(MeshTest, NamesItTakesAndRefuses) {
    struct Case {
        const char* name;
        bool valid;
        bool primitive;
    };
    // One character over the limit. It is a named object because the table keeps only its c_str()
    // pointer, which must stay valid while the rows are used.
    static const std::string kTooLong(Mesh::kMaxNameLength + 1, 'a');
    // Matching a primitive is case-sensitive: "Quad" is a valid name but not the built-in "quad".
    // The empty name is valid and means that no mesh is set.
    const Case cases[] = {
        {"quad", true, true},      {"box", true, true},
        {"sphere", true, true},    {"capsule", true, true},
        {"plane", true, true},     {"CarWreck_Door-2.L", true, false},
        {"", true, false},         {"Quad", true, false},
        {"../quad", false, false}, {"meshes/quad", false, false},
        {".hidden", false, false}, {"wreck piece", false, false},
        {"a\\b", false, false},    {kTooLong.c_str(), false, false},
    };
    for (const Case& c : cases) {
        // A fresh mesh for each row, already named, so that a refused name can be seen to leave
        // "box" in place.
        Mesh mesh(std::string_view("box"));
        EXPECT_EQ(mesh.AssignName(c.name), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(mesh.AssetName(), c.name);
            EXPECT_EQ(mesh.IsPrimitive(), c.primitive) << c.name;
            EXPECT_EQ(mesh.IsSet(), std::string(c.name) != "");
        } else {
            EXPECT_EQ(mesh.AssetName(), "box") << "a refused name keeps the old mesh";
        }
    }
    // A constructor has no result to return, so it throws where AssignName answers false.
    EXPECT_THROW(Mesh(std::string_view("a/b")), std::invalid_argument);
}

// Both kinds sit on one object, which also lets the test check that a lookup by their shared base
// type returns the one added first.
TEST_F(RendererTest, KindsStartWithTheirOwnDefaultMaterial) {
    SceneObject* object = world->CreateObject("Icon");
    auto* mesh = object->AddComponent<MeshRenderer>();
    auto* sprite = object->AddComponent<SpriteRenderer>();
    ASSERT_EQ(mesh->materials.size(), 1u);
    EXPECT_EQ(mesh->materials[0].shader, "Standard");
    ASSERT_EQ(sprite->materials.size(), 1u);
    EXPECT_EQ(sprite->materials[0].shader, "Sprites/Default");
    EXPECT_EQ(sprite->sprite, nullptr);
    EXPECT_FALSE(mesh->materials[0].HasMainTexture());

    // Either kind is found as a Renderer; the first one in component order.
    EXPECT_EQ(object->GetComponent<Renderer>(), mesh);
    EXPECT_TRUE(TypeRegistry::Of<SpriteRenderer>().IsA(TypeRegistry::Of<Renderer>()));

    // Shows how the two accessors differ on an empty list: FirstMaterial only looks and gives
    // null, while GetMaterial adds a material, so a caller can always write to its result.
    mesh->materials.clear();
    EXPECT_EQ(mesh->FirstMaterial(), nullptr);
    mesh->GetMaterial().shader = "Unlit";
    ASSERT_EQ(mesh->materials.size(), 1u);
    EXPECT_EQ(mesh->FirstMaterial()->shader, "Unlit");
}

// The copy's changes must not show in the source: material values are duplicated, whereas the
// texture behind them is the same object.
TEST_F(RendererTest, ASpawnedCopyOwnsItsMaterialsAndSharesTextures) {
    SceneObject* source = world->CreateObject("Car");
    auto* renderer = source->AddComponent<MeshRenderer>();
    auto texture = std::make_shared<Texture>(4, 4);
    // Set before the spawn, because the copy takes the materials as they are at that moment.
    renderer->GetMaterial().mainTexture = texture;
    renderer->GetMaterial().shader = "Paint";
    source->AddComponent<MeshFilter>()->mesh = Mesh(std::string_view("box"));

    SceneObject* copy = world->Spawn(*source);
    auto* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    copied->GetMaterial().shader = "Burnt";
    copied->GetMaterial().color = Color{0, 0, 0, 1};
    // Grows only the copy's list; the source is checked below to still have one material.
    copied->materials.emplace_back();

    EXPECT_EQ(renderer->materials.size(), 1u);
    EXPECT_EQ(renderer->GetMaterial().shader, "Paint");
    EXPECT_EQ(renderer->GetMaterial().color, Color{});
    // Compares shared pointers, so it checks for the very same texture and not for equal pixels.
    EXPECT_EQ(copied->GetMaterial().mainTexture, texture);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh.Name(), "box");
}

TEST_F(RendererTest, SceneDataSetsMeshesMaterialsAndTheNamedSprite) {
    SceneObject* object = world->CreateObject("Wreck");
    auto* filter = object->AddComponent<MeshFilter>();
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto* tint = object->AddComponent<SpriteRenderer>();
    auto* image = object->AddComponent<Image>();

    EXPECT_EQ(Set(*filter, "mesh", "quad"), std::nullopt);
    EXPECT_EQ(filter->mesh.Name(), "quad");
    std::optional<std::string> refused = Set(*filter, "mesh", "../models/quad");
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("../models/quad"), std::string::npos) << *refused;
    EXPECT_EQ(filter->mesh.Name(), "quad");
    EXPECT_EQ(Set(*filter, "model", "soldier.glb"), std::nullopt);
    EXPECT_EQ(filter->model, "soldier.glb");
    EXPECT_EQ(filter->mesh.Name(), "quad");  // the primitive look stays for a model that fails

    EXPECT_EQ(Set(*renderer, "materials",
                  json::array({{{"mainTexture", "rock"}, {"shader", "Unlit"}, {"color", {1, 0, 0}}},
                               {{"shader", "Glass"}}})),
              std::nullopt);
    ASSERT_EQ(renderer->materials.size(), 2u);
    EXPECT_EQ(renderer->materials[0].mainTextureName, "rock");
    EXPECT_EQ(renderer->materials[0].shader, "Unlit");
    EXPECT_EQ(renderer->materials[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(renderer->materials[1].shader, "Glass");
    EXPECT_TRUE(renderer->materials[0].HasMainTexture());

    EXPECT_EQ(Set(*tint, "color", json::array({0, 1, 0, 0.5})), std::nullopt);
    EXPECT_EQ(tint->color, (Color{0, 1, 0, 0.5f}));
    std::string error;
    EXPECT_EQ(FieldJson::GetField(*tint, "materials", error),
              json::array({{{"mainTexture", ""},
                            {"shader", "Sprites/Default"},
                            {"color", {1.0, 1.0, 1.0, 1.0}}}}))
        << error;

    // The scene's sprite name still works; a sprite made at run time counts as well.
    EXPECT_FALSE(image->HasSprite());
    EXPECT_EQ(Set(*image, "sprite", "crosshair"), std::nullopt);
    EXPECT_EQ(image->sprite, "crosshair");
    EXPECT_TRUE(image->HasSprite());
    image->sprite.clear();
    image->spriteAsset = Sprite::FromTexture(std::make_shared<Texture>(2, 2));
    EXPECT_TRUE(image->HasSprite());
}

}  // namespace
}  // namespace engine::test
