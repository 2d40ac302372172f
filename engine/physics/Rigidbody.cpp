/*
 * Collects forces, pose requests and checked settings for one body, and ties its part in the
 * physics to being enabled. Impulses and velocity changes go into `velocity` at once, while
 * forces, accelerations and target poses wait in `pending` for the step. `pending.value.slot`
 * tells whether the physics holds the body, so disabling and destruction leave the body list alone
 * when it is below 0.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ValueCheck.h"

namespace engine {

Rigidbody::~Rigidbody() {
    // The slot test keeps a body that takes no part from being removed again, and GetWorld needs
    // an object to ask.
    if (pending.value.slot < 0 || !Object())
        return;
    if (PhysicsWorld* physics = PhysicsWorld::Find(Object()->GetWorld()))
        physics->RemoveBody(*this);
}

void Rigidbody::SetMass(float value) {
    if (ValueCheck::Accepts(*this, "mass", value, false))
        mass = value;
}

void Rigidbody::SetDrag(float value) {
    if (ValueCheck::Accepts(*this, "drag", value, true))
        drag = value;
}

void Rigidbody::SetAngularDrag(float value) {
    if (ValueCheck::Accepts(*this, "angularDrag", value, true))
        angularDrag = value;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // The mass is read now, so a later SetMass does not alter this share. A force of 10 on
            // a mass of 2 adds 5, and further calls add to the sum.
            pending.value.acceleration += force / mass;
            break;
        case ForceMode::Acceleration:
            pending.value.acceleration += force;
            break;
        case ForceMode::Impulse:
            velocity += force / mass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    // A second call before the step replaces the first; targets do not add up.
    pending.value.position = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    pending.value.rotation = rotation.Normalized();
}

void Rigidbody::OnEnabled() {
    if (PhysicsWorld* physics = PhysicsWorld::Find(Object()->GetWorld()))
        physics->AddBody(*this);
}

void Rigidbody::OnDisabled() {
    if (pending.value.slot < 0)
        return;
    if (PhysicsWorld* physics = PhysicsWorld::Find(Object()->GetWorld()))
        physics->RemoveBody(*this);
}

void Rigidbody::Register() {
    // Mass and the two drags go through their setters, so a value written by way of the registry
    // meets the same ValueCheck as one set in code.
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Property<float>(
            "mass", [](const Rigidbody& b) { return b.Mass(); },
            [](Rigidbody& b, float v) { b.SetMass(v); })
        .Property<float>(
            "drag", [](const Rigidbody& b) { return b.Drag(); },
            [](Rigidbody& b, float v) { b.SetDrag(v); })
        .Property<float>(
            "angularDrag", [](const Rigidbody& b) { return b.AngularDrag(); },
            [](Rigidbody& b, float v) { b.SetAngularDrag(v); })
        .Field("freezePositionX", &Rigidbody::freezePositionX)
        .Field("freezePositionY", &Rigidbody::freezePositionY)
        .Field("freezePositionZ", &Rigidbody::freezePositionZ)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

}  // namespace engine
