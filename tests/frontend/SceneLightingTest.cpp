// The sun the window lights a world with, where its shadow map looks, what the view
// culls and how items are grouped into instanced draws. No GL: the plans the passes follow.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "frontend/DrawBatches.h"
#include "frontend/FrustumCuller.h"
#include "frontend/ShadowFit.h"
#include "frontend/SunLight.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// --- The sun ---------------------------------------------------------------------------

TEST(SunLightTest, ASceneWithoutALightGetsAWarmSunFromAbove) {
    engine::RegisterEngineTypes();
    engine::World world;
    const SunLight sun = SunLight::Of(world);
    EXPECT_NEAR(sun.toSun.Magnitude(), 1.0f, 1e-5f);
    // Low afternoon: well above the horizon, well below the zenith.
    EXPECT_GT(sun.toSun.y, 0.3f);
    EXPECT_LT(sun.toSun.y, 0.8f);
    // Warm: more red than green than blue.
    EXPECT_GT(sun.colour.x, sun.colour.y);
    EXPECT_GT(sun.colour.y, sun.colour.z);
    EXPECT_TRUE(sun.shadows);
}

TEST(SunLightTest, TheScenesLightShinesAlongItsForwardAxis) {
    engine::RegisterEngineTypes();
    engine::World world;
    engine::SceneObject* object = world.CreateObject("Sun");
    object->GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));  // straight down
    auto* light = object->AddComponent<engine::Light>();
    light->color = {1, 0.5f, 0, 1};
    light->intensity = 2;
    light->shadows = false;
    const SunLight sun = SunLight::Of(world);
    EXPECT_NEAR(sun.toSun.y, 1.0f, 1e-4f);
    EXPECT_NEAR(sun.colour.x, 2.0f, 1e-4f);
    EXPECT_NEAR(sun.colour.y, 2 * SunLight::ToLinear(0.5f), 1e-4f);
    EXPECT_NEAR(sun.colour.z, 0.0f, 1e-6f);
    EXPECT_FALSE(sun.shadows);
    // sRGB's mid grey is about a fifth of the light.
    EXPECT_NEAR(SunLight::ToLinear(0.5f), 0.214f, 1e-3f);
}

// --- The shadow map's box ---------------------------------------------------------------

struct FitCase {
    const char* name;
    Quaternion rotation;
    float fov;
    Vector3 toSun;
};

const FitCase kFitCases[] = {
    {"LevelViewLowSun", Quaternion::Euler(0, 30, 0), 60, {-0.46f, 0.57f, -0.68f}},
    {"DownwardViewHighSun", Quaternion::Euler(40, 200, 0), 60, {0.1f, 0.98f, 0.1f}},
    {"ScopedView", Quaternion::Euler(5, 90, 0), 15, {0.6f, 0.4f, 0.7f}},
    {"SunStraightUp", Quaternion::Euler(10, 0, 0), 60, {0, 1, 0}},
};

class ShadowFitTest : public ::testing::TestWithParam<FitCase> {};

// The corners of the view's slice out to `distance`, in the world.
std::vector<Vector3> SliceCorners(const ShadowFit::View& view, float distance) {
    const float t = std::tan(view.verticalFov * std::numbers::pi_v<float> / 360.0f);
    std::vector<Vector3> corners;
    for (float d : {view.nearPlane, distance})
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                corners.push_back(view.eye +
                                  view.rotation * Vector3{x * t * view.aspect * d, y * t * d, d});
    return corners;
}

TEST_P(ShadowFitTest, HoldsTheViewAndStepsInWholeTexels) {
    const FitCase& c = GetParam();
    const int mapSize = 2048;
    ShadowFit::View view{{12.3f, 1.7f, -40.2f}, c.rotation, c.fov, 16.0f / 9.0f, 0.1f};
    const Matrix4 m = ShadowFit::LightViewProj(view, c.toSun, 70, mapSize, 100);
    for (const Vector3& corner : SliceCorners(view, 70)) {
        const Vector3 p = m.TransformPoint(corner);
        EXPECT_LE(std::abs(p.x), 1.0f) << c.name;
        EXPECT_LE(std::abs(p.y), 1.0f) << c.name;
        EXPECT_LE(std::abs(p.z), 1.0f) << c.name;
        // Something 90 m towards the sun from a corner still casts into the map.
        EXPECT_GE(m.TransformPoint(corner + c.toSun.Normalized() * 90).z, -1.0f) << c.name;
    }
    // The camera creeps a few centimetres: the box keeps its size and the world moves in
    // the map by whole texels (or not at all), so shadow edges stay where they were.
    for (float step : {0.013f, 0.029f, 0.41f}) {
        ShadowFit::View moved = view;
        moved.eye += Vector3{step, step * 0.5f, -step};
        const Matrix4 n = ShadowFit::LightViewProj(moved, c.toSun, 70, mapSize, 100);
        EXPECT_FLOAT_EQ(n.At(0, 0), m.At(0, 0)) << c.name;
        for (int row = 0; row < 2; ++row) {
            const float texels = (n.At(row, 3) - m.At(row, 3)) * mapSize / 2;
            EXPECT_NEAR(texels, std::round(texels), 0.02f) << c.name << " step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadowFitTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Culling ------------------------------------------------------------------------------

TEST(FrustumCullerTest, DropsOnlySpheresWhollyOutsideTheView) {
    // At the origin looking down +z, 60 degrees, square, 0.1 .. 100.
    const Matrix4 viewProj = Matrix4::Perspective(60, 1, 0.1f, 100) *
                             Matrix4::View({0, 0, 0}, Quaternion::Identity());
    const FrustumCuller culler(viewProj);
    const struct {
        Vector3 centre;
        float radius;
        bool visible;
    } kCases[] = {
        {{0, 0, 10}, 1, true},      // straight ahead
        {{0, 0, -10}, 1, false},    // behind
        {{0, 0, -0.5f}, 1, true},   // behind but reaching past the eye
        {{30, 0, 10}, 1, false},    // far to the right
        {{6.5f, 0, 10}, 1, true},   // just over the right edge, reaching in
        {{0, 0, 150}, 10, false},   // beyond the far plane
        {{0, -12, 10}, 1, false},   // below
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(culler.Visible({c.centre, c.radius}), c.visible)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
}

TEST(FrustumCullerTest, WorldSphereFollowsThePoseAndItsLargestScale) {
    const Matrix4 model = Matrix4::Pose({5, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 4, 2});
    const FrustumCuller::Sphere s = FrustumCuller::WorldSphere(model, {{0, 1, 0}, 0.5f});
    EXPECT_NEAR(s.centre.x, 5, 1e-5f);
    EXPECT_NEAR(s.centre.y, 4, 1e-5f);
    EXPECT_NEAR(s.radius, 2, 1e-5f);
}

// --- Instanced draws ----------------------------------------------------------------------

WorldDrawList::Item MakeItem(const char* mesh, engine::Color color = {1, 1, 1, 1}) {
    WorldDrawList::Item item;
    item.mesh = mesh;
    item.color = color;
    return item;
}

TEST(DrawBatchesTest, AlikeOpaqueItemsShareADrawAndSeeThroughOnesKeepTheirOrder) {
    WorldDrawList::Item boxRed = MakeItem("box", {1, 0, 0, 1});
    WorldDrawList::Item sphere = MakeItem("sphere");
    WorldDrawList::Item barBack = MakeItem("quad", {0, 0, 0, 0.8f});
    barBack.unlit = true;
    WorldDrawList::Item boxBlue = MakeItem("box", {0, 0, 1, 1});
    WorldDrawList::Item wreck = MakeItem("Wreck_Door");  // a model's part: drawn as a box
    WorldDrawList::Item textured = MakeItem("box");
    textured.textureName = "Crate";
    WorldDrawList::Item soldierA = MakeItem("capsule");
    WorldDrawList::Item soldierB = MakeItem("capsule");
    WorldDrawList::Item giant = MakeItem("capsule");
    giant.capsuleHeight = 4;
    WorldDrawList::Item glass = MakeItem("box", {1, 1, 1, 0.5f});

    const std::vector<const WorldDrawList::Item*> items = {
        &boxRed, &barBack, &sphere, &boxBlue, &wreck, &textured,
        &soldierA, &glass, &soldierB, &giant};
    const std::vector<DrawBatches::Batch> batches = DrawBatches::Group(items);
    ASSERT_EQ(batches.size(), 7u);
    const std::vector<const WorldDrawList::Item*> boxes = {&boxRed, &boxBlue, &wreck};
    EXPECT_EQ(batches[0].meshKey, "box");
    EXPECT_EQ(batches[0].items, boxes);
    EXPECT_EQ(batches[1].meshKey, "sphere");
    EXPECT_EQ(batches[2].items, std::vector<const WorldDrawList::Item*>{&textured});
    const std::vector<const WorldDrawList::Item*> soldiers = {&soldierA, &soldierB};
    EXPECT_EQ(batches[3].items, soldiers);
    EXPECT_EQ(batches[4].items, std::vector<const WorldDrawList::Item*>{&giant});
    EXPECT_NE(batches[3].meshKey, batches[4].meshKey);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(batches[i].seeThrough) << i;
    // The blended ones last, one each, as the list had them.
    EXPECT_TRUE(batches[5].seeThrough);
    EXPECT_EQ(batches[5].items.front(), &barBack);
    EXPECT_EQ(batches[6].items.front(), &glass);
}

TEST(DrawBatchesTest, PosedFiguresAreADrawEachAfterTheOpaqueOnesAndBeforeTheBlended) {
    const auto palette = std::make_shared<const std::vector<float>>(16, 1.0f);
    WorldDrawList::Item glass = MakeItem("box", {1, 1, 1, 0.5f});
    WorldDrawList::Item dead = MakeItem("#model:soldier.glb:0:0");
    dead.jointPalette = palette;
    WorldDrawList::Item deadHead = MakeItem("#model:soldier.glb:0:1");
    deadHead.jointPalette = palette;
    WorldDrawList::Item walker = MakeItem("#model:soldier.glb:0:0");
    walker.jointPalette = std::make_shared<const std::vector<float>>(16, 2.0f);
    WorldDrawList::Item still = MakeItem("#model:soldier.glb:0:0");
    WorldDrawList::Item alsoStill = MakeItem("#model:soldier.glb:0:0");
    WorldDrawList::Item crate = MakeItem("box");

    const std::vector<DrawBatches::Batch> batches =
        DrawBatches::Group({&glass, &dead, &still, &deadHead, &walker, &crate, &alsoStill});
    ASSERT_EQ(batches.size(), 6u);
    EXPECT_EQ(batches[0].items, (std::vector<const WorldDrawList::Item*>{&still, &alsoStill}));
    EXPECT_EQ(batches[1].items, std::vector<const WorldDrawList::Item*>{&crate});
    EXPECT_EQ(batches[2].items, std::vector<const WorldDrawList::Item*>{&dead});
    EXPECT_EQ(batches[3].items, std::vector<const WorldDrawList::Item*>{&deadHead});
    EXPECT_EQ(batches[4].items, std::vector<const WorldDrawList::Item*>{&walker});
    EXPECT_EQ(batches[5].items, std::vector<const WorldDrawList::Item*>{&glass});
}

TEST(DrawBatchesTest, OnlyOpaqueSolidsCastShadows) {
    WorldDrawList::Item bar = MakeItem("quad");
    bar.unlit = true;
    WorldDrawList::Item sprite = MakeItem("quad");
    sprite.sprite = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(4, 4));
    EXPECT_TRUE(DrawBatches::CastsShadow(MakeItem("box")));
    EXPECT_TRUE(DrawBatches::CastsShadow(MakeItem("capsule")));
    EXPECT_FALSE(DrawBatches::CastsShadow(MakeItem("plane")));  // the ground shades itself
    EXPECT_FALSE(DrawBatches::CastsShadow(MakeItem("box", {1, 1, 1, 0.5f})));
    EXPECT_FALSE(DrawBatches::CastsShadow(bar));
    EXPECT_FALSE(DrawBatches::CastsShadow(sprite));
}

}  // namespace
