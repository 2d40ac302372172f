// The scope toggle of the sniper rifle and the deer ragdoll switch.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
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
