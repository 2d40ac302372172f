/*
 * Builds the world sphere from the transform at each call and lets a new radius in only after the
 * value check.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ValueCheck.h"

namespace engine {

void SphereCollider::SetRadius(float value) {
    if (!ValueCheck::Accepts(*this, "radius", value, true))
        return;
    radius = value;
    // Comes after the store, so that code run from here reads the new radius.
    ShapeChanged();
}

Shape SphereCollider::WorldShape() const {
    Vector3 s = GetTransform().LossyScale();
    // Absolute values keep a mirrored axis from giving a negative radius: radius 0.5 under scale
    // (1, -3, 2) gives 1.5.
    float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return Shape::Sphere(WorldCenter(), radius * scale);
}

void SphereCollider::Register() {
    TypeRegistry::Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property<float>(
            "radius", [](const SphereCollider& c) { return c.Radius(); },
            [](SphereCollider& c, float v) { c.SetRadius(v); });
}

}  // namespace engine
