// What the window draws from a World: the 3D items and the interface widgets, and where
// clicks and ads go. No GL: these are the lists the GL passes consume.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldBar.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayViews.h"
#include "engine/ui/Text.h"
#include "frontend/AdOverlay.h"
#include "frontend/FrameStats.h"
#include "frontend/UiDrawList.h"
#include "frontend/WorldDrawList.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Gives each test a new World that holds only a camera object. The helpers add objects to that
// world, and the tests then collect draw lists from it.
class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        // The trace is shared static state, so entries from an earlier test are cleared before the
        // world is built.
        engine::Trace::Clear();
        world = std::make_unique<engine::World>();
        camera = world->CreateObject("Cam")->AddComponent<engine::Camera>();
    }

    // Makes an object with a collider and no renderer. The object stands at x = 10 and the
    // collider's centre is 1 above it, so a test can tell whether both offsets reach the model
    // matrix.
    SceneObject* Box(const char* name, int layer) {
        SceneObject* o = world->CreateObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition({10, 0, 0});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, 1, 0});
        return o;
    }

    // Makes an object with an Image whose rect is a centre and a size, not a corner. A null parent
    // puts it under no canvas.
    SceneObject* Widget(const char* name, SceneObject* parent, Vector3 centre, Vector3 size) {
        SceneObject* o = world->CreateObject(name, parent);
        auto* image = o->AddComponent<engine::Image>();
        image->rect = {centre, size};
        return o;
    }

    std::unique_ptr<engine::World> world;
    // Points to a component of the current world, so SetUp sets it again whenever it replaces the
    // world.
    engine::Camera* camera = nullptr;
};

TEST_F(DrawListTest, ALookCarriesItsModelFileBesideItsPrimitive) {
    SceneObject* soldier = world->CreateObject("Soldier");
    auto* filter = soldier->AddComponent<engine::MeshFilter>();
    filter->mesh = engine::Mesh("capsule");
    filter->model = "soldier.glb";
    soldier->AddComponent<engine::MeshRenderer>();
    const auto items = WorldDrawList::Collect(*world, *camera);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, "capsule");
    EXPECT_EQ(items[0].modelFile, "soldier.glb");
}

TEST_F(DrawListTest, SolidCollidersWithoutRendererShowTheirShapeOnTheCamerasLayers) {
    Box("Crate", 8);
    SceneObject* hidden = Box("Hidden", 8);
    hidden->SetActive(false);
    // A collider dressed by a drawn child is shown by the child alone.
    SceneObject* dressed = Box("Dressed", 0);
    SceneObject* look = world->CreateObject("Look", dressed);
    look->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh("capsule");
    look->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
    // A trigger is a volume nobody sees.
    Box("Zone", 8)->GetComponent<engine::BoxCollider>()->isTrigger = true;
    SceneObject* painted = Box("Painted", 0);
    painted->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh("sphere");
    painted->AddComponent<engine::MeshRenderer>()->GetMaterial().color = {1, 0, 0, 1};

    auto items = WorldDrawList::Collect(*world, *camera);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].mesh, "box");
    EXPECT_EQ(items[0].color, WorldDrawList::kColliderColor);
    // The collider's centre is in the object's space: the box's top is at y = 1.5.
    const Vector3 top = items[0].model.TransformPoint({0, 0.5f, 0});
    EXPECT_NEAR(top.x, 10, 1e-4f);
    EXPECT_NEAR(top.y, 1.5f, 1e-4f);
    // A renderer wins over the collider's shape.
    EXPECT_EQ(items[1].mesh, "sphere");
    EXPECT_EQ(items[1].color, (engine::Color{1, 0, 0, 1}));

    camera->cullingMask = ~(1 << 8);
    items = WorldDrawList::Collect(*world, *camera);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, "sphere");

    painted->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    EXPECT_TRUE(WorldDrawList::Collect(*world, *camera).empty());
}

// Bars come from their scene data: every enabled one on a shown layer, after everything else,
// facing the camera, the fill from the left over the back.
TEST_F(DrawListTest, WorldBarsDrawTheirBackAndTheirFillFromTheLeftAfterEverythingElse) {
    SceneObject* soldier = world->CreateObject("Soldier");
    soldier->GetTransform().SetPosition({4, 0, 0});
    SceneObject* barObject = world->CreateObject("HealthBar", soldier);
    barObject->GetTransform().SetLocalPosition({0, 2, 0});
    auto* bar = barObject->AddComponent<engine::WorldBar>();
    bar->fill = 0.25f;
    bar->offset = {0, 0.5f, 0};
    bar->size = {2, 0.2f, 0};
    bar->fillColor = {0, 1, 0, 1};
    Box("Crate", 0);  // walked after the bar, drawn before it

    auto items = WorldDrawList::Collect(*world, *camera);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].mesh, "box");
    const WorldDrawList::Item& back = items[1];
    const WorldDrawList::Item& front = items[2];
    EXPECT_EQ(back.mesh, "quad");
    EXPECT_EQ(back.color, bar->backColor);
    EXPECT_EQ(front.color, (engine::Color{0, 1, 0, 1}));
    // The camera looks along +z unturned: the quad's corners are the bar's in x and y.
    const Vector3 backLeft = back.model.TransformPoint({-0.5f, -0.5f, 0});
    const Vector3 backRight = back.model.TransformPoint({0.5f, 0.5f, 0});
    EXPECT_NEAR(backLeft.x, 3, 1e-4f);
    EXPECT_NEAR(backRight.x, 5, 1e-4f);
    EXPECT_NEAR(backLeft.y, 2.4f, 1e-4f);
    EXPECT_NEAR(backRight.y, 2.6f, 1e-4f);
    const Vector3 fillLeft = front.model.TransformPoint({-0.5f, 0, 0});
    const Vector3 fillRight = front.model.TransformPoint({0.5f, 0, 0});
    EXPECT_NEAR(fillLeft.x, 3, 1e-4f);
    EXPECT_NEAR(fillRight.x, 3.5f, 1e-4f);
    EXPECT_LT(fillLeft.z, backLeft.z) << "towards the camera";

    bar->fill = -1;  // empty: the back alone
    EXPECT_EQ(WorldDrawList::Collect(*world, *camera).size(), 2u);
    bar->fill = 1;
    barObject->SetLayer(8);
    camera->cullingMask = ~(1 << 8);
    EXPECT_EQ(WorldDrawList::Collect(*world, *camera).size(), 1u) << "its layer is not drawn";
    camera->cullingMask = ~0;
    bar->SetEnabled(false);
    EXPECT_EQ(WorldDrawList::Collect(*world, *camera).size(), 1u);
    bar->SetEnabled(true);
    soldier->SetActive(false);
    EXPECT_EQ(WorldDrawList::Collect(*world, *camera).size(), 1u);
}

// The drawn shape is the one physics uses: scaled by the object, centred on the scaled centre.
TEST_F(DrawListTest, ScaledSpheresAndCapsulesAreDrawnAsPhysicsSeesThem) {
    SceneObject* ball = world->CreateObject("Ball");
    // Three different scales show which axis is used: a sphere must stay round, so one factor has
    // to serve for all its axes.
    ball->GetTransform().SetLocalScale({2, 3, 1});
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetCenter({1, 0, 0});
    SceneObject* log = world->CreateObject("Log");
    log->GetTransform().SetPosition({0, 0, 20});
    log->GetTransform().SetLocalScale({1, 2, 3});
    auto* capsule = log->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    // Direction 2 lays the capsule along z, so z scales its height and the larger of x and y its
    // radius.
    capsule->SetDirection(2);
    capsule->SetCenter({0, 1, 0});

    auto items = WorldDrawList::Collect(*world, *camera);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].mesh, "sphere");
    // Diameter 1 scaled by the largest axis, 3; the centre is (2, 0, 0).
    const Vector3 side = items[0].model.TransformPoint({0.5f, 0, 0});
    // The centre's x is 1 * 2 = 2 and the scaled radius 0.5 * 3 = 1.5, which puts the side at 3.5.
    EXPECT_NEAR(side.x, 3.5f, 1e-4f);
    EXPECT_NEAR(side.y, 0, 1e-4f);

    EXPECT_EQ(items[1].mesh, "capsule");
    EXPECT_NEAR(items[1].capsuleRadius, 1, 1e-4f);   // 0.5 by the larger of x and y
    EXPECT_NEAR(items[1].capsuleHeight, 12, 1e-4f);  // 4 by z
    // The mesh is made along y; this capsule lies along z about (0, 2, 20).
    const Vector3 end = items[1].model.TransformPoint({0, 6, 0});
    EXPECT_NEAR(end.x, 0, 1e-4f);
    // The centre's y of 1 is scaled by 2, while the object itself stands at y = 0.
    EXPECT_NEAR(end.y, 2, 1e-4f);
    // Half the height of 12 is 6. Either end may be the one that +y is turned to, since both give
    // the same capsule, so only the distance from z = 20 is checked.
    EXPECT_NEAR(std::abs(end.z - 20), 6, 1e-4f);
}

TEST_F(DrawListTest, CanvasesDrawBySortOrderAndAHiddenCanvasHidesItsWidgets) {
    SceneObject* top = world->CreateObject("Dialogs");
    // This canvas is created first but has the higher order, so creation order alone would give
    // the wrong list.
    top->AddComponent<engine::Canvas>()->sortOrder = 5;
    Widget("Panel", top, {640, 360, 0}, {1280, 720, 0});
    SceneObject* hud = world->CreateObject("HUD");
    hud->AddComponent<engine::Canvas>()->sortOrder = 1;
    Widget("Health", hud, {140, 30, 0}, {240, 20, 0});
    SceneObject* nested = world->CreateObject("Mobile", hud);
    // The nested canvas is switched off while its parent stays on, so Stick must be missing
    // although Health is drawn.
    nested->AddComponent<engine::Canvas>()->SetEnabled(false);
    Widget("Stick", nested, {200, 600, 0}, {100, 100, 0});
    Widget("Orphan", nullptr, {10, 10, 0}, {10, 10, 0});  // under no canvas: not drawn

    Widget("Spinner", top, {640, 600, 0}, {64, 64, 0})->GetComponent<engine::Image>()->fillMethod =
        engine::Image::FillMethod::Radial;

    // The window has the size the rects are laid out for, so their widths come through unscaled.
    const UiLayout layout(1280, 720);
    auto widgets = UiDrawList::Collect(*world, layout);
    // Health, Panel and Spinner remain; Stick is under a disabled canvas and Orphan under none.
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_FLOAT_EQ(widgets[0].rect.width, 240);  // HUD (1) under the dialogs (5)
    EXPECT_FLOAT_EQ(widgets[1].rect.width, 1280);
    // The image's own fill method decides how a partial fill shows.
    EXPECT_EQ(widgets[1].fill, UiDrawList::Fill::Horizontal);
    EXPECT_EQ(widgets[2].fill, UiDrawList::Fill::Radial);

    // The nested canvas is now enabled itself, so only its disabled parent can keep Stick out;
    // Panel and Spinner are the two left.
    nested->GetComponent<engine::Canvas>()->SetEnabled(true);
    hud->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(UiDrawList::Collect(*world, layout).size(), 2u);  // the parent hides the nested
}

TEST_F(DrawListTest, AClickReachesTheTopmostWidgetsButtonThroughItsParents) {
    SceneObject* canvas = world->CreateObject("Dialogs");
    canvas->AddComponent<engine::Canvas>();
    // The panel covers the whole canvas and has no button, so it lies behind everything the test
    // clicks on.
    SceneObject* panel = Widget("Panel", canvas, {640, 360, 0}, {1280, 720, 0});
    SceneObject* next = world->CreateObject("Next", panel);
    auto* button = next->AddComponent<engine::Button>();
    button->rect = {{640, 320, 0}, {220, 56, 0}};
    SceneObject* label = world->CreateObject("Label", next);
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Next";
    // The label is smaller than the button around it, which leaves a strip of button on each side.
    text->rect = {{640, 320, 0}, {100, 30, 0}};

    const UiLayout layout(640, 360);  // half size: the button is at (320, 160)
    auto widgets = UiDrawList::Collect(*world, layout, {320, 160, false, true});
    // At half size the label reaches from x = 295 to 345 and the button from 265 to 375, so 320
    // hits the label and 280 only the button.
    EXPECT_EQ(UiDrawList::ButtonAt(widgets, 320, 160), button);  // on the label, a child
    EXPECT_EQ(UiDrawList::ButtonAt(widgets, 280, 160), button);  // beside the label
    EXPECT_EQ(UiDrawList::ButtonAt(widgets, 50, 50), nullptr);   // the panel takes it
    // Parents come before their children in the list: panel, button, label. Index 1 is therefore
    // the button.
    EXPECT_EQ(widgets[1].look, UiDrawList::ButtonLook::Hovered);

    // The pointer has not moved, so this shows that Disabled wins over Hovered.
    button->interactable = false;
    widgets = UiDrawList::Collect(*world, layout, {320, 160, false, true});
    EXPECT_EQ(widgets[1].look, UiDrawList::ButtonLook::Disabled);
}

// An overlay layer with the views a test gives it; it records what was closed.
class FakeOverlay : public engine::OverlayViews::Source {
  public:
    FakeOverlay() { engine::OverlayViews::Install(this); }
    ~FakeOverlay() override { engine::OverlayViews::Install(nullptr); }
    std::vector<engine::OverlayViews::View> Views() const override { return views; }
    void Advance(double seconds) override {
        for (auto& view : views) view.shownFor += seconds;
    }
    void Close(int id) override {
        closed.push_back(id);
        std::erase_if(views, [id](const auto& view) { return view.id == id; });
    }

    std::vector<engine::OverlayViews::View> views;
    std::vector<int> closed;
};

engine::OverlayViews::View FullScreenView(int id, bool closable) {
    engine::OverlayViews::View view;
    view.id = id;
    view.kind = engine::OverlayViews::Kind::FullScreen;
    view.rect = {{640, 360, 0}, {1280, 720, 0}};
    if (closable)
        view.closeControl = engine::UiRect{{1220, 60, 0}, {72, 72, 0}};
    return view;
}

TEST(AdOverlayTest, AFullScreenViewTakesEveryClickAndItsCloseControlOrEscapeClosesIt) {
    FakeOverlay layer;
    layer.views = {engine::OverlayViews::View{}, FullScreenView(7, true)};  // a banner below
    AdOverlay overlay(false);
    overlay.Update(30);  // nothing closes it but the player
    ASSERT_TRUE(overlay.Showing());
    const UiLayout layout(1280, 720);
    EXPECT_TRUE(overlay.Click(layout, 640, 360));
    EXPECT_TRUE(layer.closed.empty());
    EXPECT_TRUE(overlay.Click(layout, 1220, 60));  // the close control
    EXPECT_EQ(layer.closed, std::vector<int>{7});
    EXPECT_FALSE(overlay.Showing()) << "the banner alone takes no clicks";
    EXPECT_FALSE(overlay.Click(layout, 640, 360));

    layer.views = {FullScreenView(8, false), FullScreenView(9, true)};
    overlay.Update(0);
    EXPECT_TRUE(overlay.Back());
    EXPECT_EQ(layer.closed, (std::vector<int>{7, 9}));
    EXPECT_TRUE(overlay.Showing());
    EXPECT_FALSE(overlay.Back()) << "without a close control it cannot be skipped";
    EXPECT_TRUE(overlay.Click(layout, 1220, 60));
    EXPECT_EQ(layer.closed.size(), 2u);
}

TEST(AdOverlayTest, NobodyWatchingClosesAClosableViewAfterItsTime) {
    FakeOverlay layer;
    layer.views = {FullScreenView(1, false), FullScreenView(2, true)};
    AdOverlay watched(false), unwatched(true);
    unwatched.Update(AdOverlay::kUnattendedCloseSeconds - 0.1);
    EXPECT_TRUE(layer.closed.empty());
    watched.Update(0.05);
    EXPECT_TRUE(layer.closed.empty());
    unwatched.Update(0.05);
    EXPECT_EQ(layer.closed, std::vector<int>{2});
    EXPECT_TRUE(unwatched.Showing());
    unwatched.Update(60);
    EXPECT_EQ(layer.closed, std::vector<int>{2}) << "one without a close control stays";
}

TEST(FrameStatsTest, SummarizesWithNearestRankPercentiles) {
    std::vector<double> values;
    // Pushed in falling order, so the result is right only if Summarize does not rely on sorted
    // input.
    for (int i = 20; i >= 1; --i) values.push_back(i);  // 1..20, unsorted
    const FrameStats::Summary s = FrameStats::Summarize(values);
    EXPECT_DOUBLE_EQ(s.mean, 10.5);
    // Nearest rank picks a value from the list and does not average two: rank 0.5 * 20 = 10 gives
    // 10, not 10.5, and rank 0.95 * 20 = 19 gives 19.
    EXPECT_DOUBLE_EQ(s.median, 10);
    EXPECT_DOUBLE_EQ(s.p95, 19);
    EXPECT_DOUBLE_EQ(s.max, 20);
    // An empty list must give 0, as there is no largest element to read.
    EXPECT_DOUBLE_EQ(FrameStats::Summarize({}).max, 0);
}

}  // namespace
