#include "engine/physics/PhysicsWorld.h"

#include <memory>

#include "engine/core/ComponentCast.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

PhysicsWorld* installed = nullptr;

}  // namespace

// --- installation ----------------------------------------------------------

PhysicsWorld& PhysicsWorld::Install(World& world) {
    if (PhysicsWorld* existing = Find(world))
        return *existing;
    // The world's step function owns the physics, so it goes with the world,
    // after the world's own clear-up has unregistered every collider.
    std::shared_ptr<PhysicsWorld> physics(new PhysicsWorld(world));
    world.SetPhysicsStep([physics](double step) { physics->Step(step); });
    physics->AdoptLive();
    return *physics;
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    return installed && installed->world == &world ? installed : nullptr;
}

PhysicsWorld::PhysicsWorld(World& world) : world(&world) {
    installed = this;
}

PhysicsWorld::~PhysicsWorld() {
    for (ColliderTable::Entry& e : table.entries) {
        if (e.collider)
            e.collider->slot.value.index = -1;
    }
    for (Rigidbody* b : table.bodies) b->pending.value.slot = -1;
    if (installed == this)
        installed = nullptr;
}

void PhysicsWorld::AdoptLive() {
    world->ForEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.Components()) {
                if (!c->IsLive())
                    continue;
                if (auto* body = ComponentCast::To<Rigidbody>(c.get()))
                    AddBody(*body);
                if (auto* collider = ComponentCast::To<Collider>(c.get()))
                    AddCollider(*collider);
            }
        },
        false);
}

// --- registration ----------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.slot.value.index >= 0)
        return;
    collider.slot.value.index = sync.AddCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    const int index = collider.slot.value.index;
    if (index < 0)
        return;
    sync.RemoveCollider(index);
    collider.slot.value.index = -1;
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
    if (collider.slot.value.index >= 0)
        sync.ShapeChanged(collider.slot.value.index);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.pending.value.slot < 0)
        sync.AddBody(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.pending.value.slot >= 0)
        sync.RemoveBody(body);
}

// --- the step and the queries -----------------------------------------------

void PhysicsWorld::Step(double fixedStep) {
    ++steps;
    stepper.Run(static_cast<float>(fixedStep), gravity);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, const RaycastOptions& options) {
    return queries.Raycast(origin, direction, maxDistance, layerMask, hit, options);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 const RaycastOptions& options) {
    return queries.RaycastAll(origin, direction, maxDistance, layerMask, options);
}

}  // namespace engine
