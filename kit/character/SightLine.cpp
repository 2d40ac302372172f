#include "kit/character/SightLine.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

bool IsSelfOrBelow(const engine::SceneObject* object, const engine::SceneObject* root) {
    for (; object; object = object->Parent()) {
        if (object == root)
            return true;
    }
    return false;
}

}  // namespace

bool SightLine::Clear(engine::World& world, engine::Vector3 from, engine::Vector3 to,
                      uint32_t mask, const engine::SceneObject* looker,
                      const engine::SceneObject* seen) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(world);
    if (!physics)
        return true;
    const engine::Vector3 along = to - from;
    const float distance = along.Magnitude();
    if (distance < 1e-4f)
        return true;
    engine::RaycastOptions options;
    if (looker)
        options.ignore.push_back(looker);
    engine::RaycastHit hit;
    if (!physics->Raycast(from, along / distance, distance, mask, hit, options))
        return true;
    return seen && IsSelfOrBelow(hit.object.Get(), seen);
}
