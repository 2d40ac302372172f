#include "engine/ui/Waypoint.h"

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
    return Vector3::FlatDistance(to->GetTransform().Position(), by->GetTransform().Position());
}

void Waypoint::Register() {
    TypeRegistry::Register<Waypoint>("Waypoint")
        .Field("target", &Waypoint::target)
        .Field("from", &Waypoint::from)
        .Field("height", &Waypoint::height)
        .Field("color", &Waypoint::color);
}

}  // namespace engine
