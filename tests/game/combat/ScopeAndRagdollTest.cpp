// The scope toggle of the sniper rifle and the deer ragdoll switch.

#include <functional>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/combat/Kq27_Gun_ZoomIn.h"
#include "game/combat/Ragggdolll.h"
#include "tests/game/combat/LastShotScene.h"

namespace combat_test {
namespace {

class ScopeTest : public CombatTest {};

// The overlay starts hidden and the rifle shown, so the first press must zoom in. The third press
// shows that zooming out leaves the toggle ready to zoom in again.
TEST_F(ScopeTest, TheScopeButtonTogglesBetweenOverlayAndRifle) {
    SceneObject* overlay = world->CreateObject("ZoomImage");
    overlay->SetActive(false);
    SceneObject* rifle = world->CreateObject("SniperModel");
    auto* scope = world->CreateObject("ScopeBtn")->AddComponent<Kq27_Gun_ZoomIn>();
    scope->ZoomImage = overlay;
    scope->Gun = rifle;
    engine::test::Step(*world);

    for (const bool zoomed : {true, false, true}) {
        engine::World::CallHandler(*scope, "Zoom_Active", {});  // as the button does
        EXPECT_EQ(scope->IsZoomed, zoomed);
        EXPECT_EQ(overlay->ActiveSelf(), zoomed);
        EXPECT_EQ(rifle->ActiveSelf(), !zoomed);
    }
}

// The player's weapons [none, rifle, sniper] with the scope on the sniper; the camera
// rig, the overlay and the scope control bound to the scope as the game's scene has them.
class SniperScopeTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        engine::Input::ResetForTests();
        MakePlayer();
        motor = player->GetComponent<CharacterMotor>();
        motor->weapons = {world->CreateObject("NoWeapon", player), gun->Object(),
                          world->CreateObject("Sniper", player)};
        motor->currentWeapon = 1;
        model = world->CreateObject("Model", motor->weapons[2].Get());
        rig = world->CreateObject("PlayerCamRig");
        camera = rig->AddComponent<engine::Camera>();
        overlay = world->CreateObject("ZoomOverlay");
        overlay->SetActive(false);
        scope = motor->weapons[2]->AddComponent<Kq27_Gun_ZoomIn>();
        scope->ZoomImage = overlay;
        scope->Gun = model;
        scope->ZoomCamera = camera;
        scope->ZoomFieldOfView = 20;
        control = world->CreateObject("ScopeBtn");
        control->AddComponent<engine::Button>()->onClick = {
            engine::Binding{scope->GetHandle(), false, "Zoom_Active", {}}};
        player->GetComponent<PlayerController>()->scopeButton = control;
        engine::test::Step(*world);
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        CombatTest::TearDown();
    }
    void Press(engine::Key key) {
        engine::Input::Tap(key);
        engine::test::Step(*world);
    }
    void ExpectZoomed(bool zoomed) {
        EXPECT_EQ(scope->IsZoomed, zoomed);
        EXPECT_EQ(overlay->ActiveSelf(), zoomed);
        EXPECT_EQ(model->ActiveSelf(), !zoomed);
        EXPECT_FLOAT_EQ(camera->fieldOfView, zoomed ? 20 : 60);
    }

    CharacterMotor* motor = nullptr;
    SceneObject* model = nullptr;
    SceneObject* rig = nullptr;
    engine::Camera* camera = nullptr;
    SceneObject* overlay = nullptr;
    SceneObject* control = nullptr;
    Kq27_Gun_ZoomIn* scope = nullptr;
};

TEST_F(SniperScopeTest, EachScopeKeyPressWithTheSniperInHandTogglesTheScopedView) {
    Press(engine::Key::Weapon2);
    ASSERT_EQ(motor->CurrentWeaponIndex(), 2);
    for (const bool zoomed : {true, false, true}) {
        Press(engine::Key::Scope);
        ExpectZoomed(zoomed);
        engine::test::Step(*world, 10);
        ExpectZoomed(zoomed);  // it stays until the next press
    }
}

TEST_F(SniperScopeTest, TheScopeComesDownWhenTheSniperOrThePlayersCameraGoes) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the rifle's key", [&] { Press(engine::Key::Weapon1); }},
        {"carrying: weapon 0", [&] { motor->SelectWeapon(0); }},
        {"the bullet camera takes over", [&] { rig->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->SetActive(true);
        Press(engine::Key::Weapon2);
        Press(engine::Key::Scope);
        ExpectZoomed(true);
        c.leave();
        engine::test::Step(*world);
        ExpectZoomed(false);
        Press(engine::Key::Scope);
        EXPECT_FALSE(scope->IsZoomed) << "no scope without the sniper and the player's view";
    }
}

TEST_F(SniperScopeTest, NoScopeWithoutTheSniperOrWhileTheControlIsHidden) {
    Press(engine::Key::Scope);  // the rifle in hand
    ExpectZoomed(false);

    Press(engine::Key::Weapon2);
    control->SetActive(false);  // the game controls are off (a dialog, the briefing)
    Press(engine::Key::Scope);
    ExpectZoomed(false);
}

TEST_F(ScopeTest, ARagdollRidesAlongUntilDeathHandsItToPhysics) {
    SceneObject* deer = world->CreateObject("Deer");
    SceneObject* leg = world->CreateObject("Leg", deer);
    leg->GetTransform().SetPosition({0, 5, 0});
    auto* legBody = leg->AddComponent<engine::Rigidbody>();
    auto* legShape = leg->AddComponent<engine::SphereCollider>();
    SceneObject* torso = world->CreateObject("Torso", deer);  // a body with no collider
    torso->GetTransform().SetPosition({2, 5, 0});
    // With no collider, nothing can stop the torso at the ground, so its flag is checked after the
    // switch but not where it comes to rest.
    auto* torsoBody = torso->AddComponent<engine::Rigidbody>();
    SceneObject* ground = world->CreateObject("Ground");
    ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    auto* ragdoll = deer->AddComponent<Ragggdolll>();
    ragdoll->deers = {leg, torso, engine::ObjectRef()};  // a missing part is skipped
    // The bodies get 30 steps under the ragdoll's control. A leg still at exactly 5 afterwards
    // shows that they were made kinematic before physics could pull them down.
    engine::test::Step(*world, 30);

    EXPECT_TRUE(legBody->isKinematic);
    EXPECT_TRUE(torsoBody->isKinematic);
    EXPECT_TRUE(legShape->isTrigger);
    EXPECT_FALSE(legShape->Enabled());
    EXPECT_FLOAT_EQ(leg->GetTransform().Position().y, 5) << "passive parts do not fall";

    // The health's deer death step reaches it by name.
    engine::World::CallHandler(*ragdoll, "ACtiveraggDoll", {});
    EXPECT_FALSE(legBody->isKinematic);
    EXPECT_FALSE(torsoBody->isKinematic);
    EXPECT_FALSE(legShape->isTrigger);
    EXPECT_TRUE(legShape->Enabled());
    engine::test::Step(*world, 120);
    // The ground box is 1 high and centred on the origin, so its top is at 0.5. A sphere of radius
    // 0.5 resting on it has its centre at 1.
    EXPECT_NEAR(leg->GetTransform().Position().y, 1, 0.05f) << "it falls and lands on the ground";
    // Covers the whole test, including the empty entry in the list and the torso without a
    // collider.
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

}  // namespace
}  // namespace combat_test
