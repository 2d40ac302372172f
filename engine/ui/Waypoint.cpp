#include "engine/ui/Waypoint.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

bool Waypoint::HasTarget() const {
    const SceneObject* object = target.Get();
    return object && object->ActiveInHierarchy();
}

Vector3 Waypoint::TargetPoint() const {
    const SceneObject* object = target.Get();
    if (!object)
        return {};
    return object->GetTransform().Position() + Vector3::Up() * height;
}

float Waypoint::GroundDistance() const {
    const SceneObject* to = target.Get();
    const SceneObject* by = from.Get();
    if (!to || !by)
        return -1;
    const Vector3 a = to->GetTransform().Position();
    const Vector3 b = by->GetTransform().Position();
    return std::hypot(a.x - b.x, a.z - b.z);
}

void Waypoint::Register() {
    TypeRegistry::Register<Waypoint>("Waypoint")
        .Field("target", &Waypoint::target)
        .Field("from", &Waypoint::from)
        .Field("height", &Waypoint::height)
        .Field("color", &Waypoint::color);
}

}  // namespace engine
