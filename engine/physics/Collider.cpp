/*
 * Ties a collider's life to its entry in the physics world. Enabling adds the entry, disabling or
 * destruction removes it, and shape edits in between mark it dirty; the slot index, -1 while
 * unregistered, tells these paths whether there is anything to do.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // After OnDisabled has run, or once the physics world is gone, the index is -1 and nothing is
    // left to remove.
    if (slot.value.index < 0 || !Object())
        return;
    if (PhysicsWorld* physics = PhysicsWorld::Find(Object()->GetWorld())) {
        physics->RemoveCollider(*this);
    }
}

void Collider::SetCenter(Vector3 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        ReportEngineError(std::string(Type().name) + " on \"" +
                          (Object() ? Object()->Name() : std::string("?")) +
                          "\": center must be finite; kept the old value");
        return;
    }
    center = value;
    ShapeChanged();
}

void Collider::OnEnabled() {
    // With no physics installed for this world nothing is added; Install later adopts the
    // colliders already live.
    if (PhysicsWorld* physics = PhysicsWorld::Find(Object()->GetWorld())) {
        physics->AddCollider(*this);
    }
}

void Collider::OnDisabled() {
    if (slot.value.index < 0)
        return;
    if (PhysicsWorld* physics = PhysicsWorld::Find(Object()->GetWorld())) {
        physics->RemoveCollider(*this);
    }
}

// The sync's own scan compares only parents and local poses, so an edit to the collider's own
// fields would go unnoticed without this call.
void Collider::ShapeChanged() {
    if (slot.value.index < 0 || !Object())
        return;
    if (PhysicsWorld* physics = PhysicsWorld::Find(Object()->GetWorld())) {
        physics->ShapeChanged(*this);
    }
}

Vector3 Collider::WorldCenter() const {
    return GetTransform().TransformPoint(center);
}

void Collider::Register() {
    TypeRegistry::Register<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("characterBody", &Collider::characterBody)
        .Property<Vector3>(
            "center", [](const Collider& c) { return c.Center(); },
            [](Collider& c, Vector3 v) { c.SetCenter(v); });
}

}  // namespace engine
