#include "engine/physics/Collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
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

Rigidbody* Collider::AttachedRigidbody() const {
    for (SceneObject* o = Object(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->IsLive())
                return body;
        }
    }
    return nullptr;
}

void Collider::OnEnabled() {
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

void Collider::ShapeChanged() {
    if (slot.value.index < 0 || !Object())
        return;
    if (PhysicsWorld* physics = PhysicsWorld::Find(Object()->GetWorld())) {
        physics->ShapeChanged(*this);
    }
}

bool Collider::CheckSize(const char* typeName, const char* field, float value) const {
    if (std::isfinite(value) && value >= 0)
        return true;
    std::ostringstream what;
    what << typeName << " on \"" << (Object() ? Object()->Name() : std::string("?"))
         << "\": " << field << " must be a finite number of at least 0, not " << value
         << "; kept the old value";
    ReportEngineError(what.str());
    return false;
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
