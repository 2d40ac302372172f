/*
 * Switches a list of body parts between passive and physical. Start makes them passive, and
 * Selvari_CharacterHealth::DeerDeath releases them through ACtiveraggDoll; both go through
 * SetRagdoll, so the two states stay exact opposites.
 */
#include "game/combat/Ragggdolll.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void Ragggdolll::Start() {
    SetRagdoll(false);
}

void Ragggdolll::ACtiveraggDoll() {
    SetRagdoll(true);
}

void Ragggdolll::SetRagdoll(bool active) {
    for (const engine::ObjectRef& ref : deers) {
        engine::SceneObject* part = ref.Get();
        if (!part)
            continue;
        if (auto* body = part->GetComponent<engine::Rigidbody>())
            body->isKinematic = !active;
        // A part may carry several colliders, and each has to change along with the body.
        for (engine::Collider* collider : part->GetComponents<engine::Collider>()) {
            collider->isTrigger = !active;
            collider->SetEnabled(active);
        }
    }
}

void Ragggdolll::Register() {
    engine::TypeRegistry::Register<Ragggdolll>("Ragggdolll")
        .Field("deers", &Ragggdolll::deers)
        .Handler("ACtiveraggDoll", &Ragggdolll::ACtiveraggDoll);
}
