/*
 * Holds a box size, checks new values before taking them, and combines size and transform into a
 * world-space shape. The registered property writes through SetSize, so it meets the same checks.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ValueCheck.h"

namespace engine {

void BoxCollider::SetSize(Vector3 value) {
    // Checked before the assignment, so one bad axis leaves the old size whole.
    if (!ValueCheck::Accepts(*this, "size.x", value.x, true) ||
        !ValueCheck::Accepts(*this, "size.y", value.y, true) ||
        !ValueCheck::Accepts(*this, "size.z", value.z, true)) {
        return;
    }
    size = value;
    ShapeChanged();
}

Shape BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    Vector3 s = t.LossyScale();
    // Half extents, with the scale's sign dropped for mirrored objects: size 2 at scale -3 gives
    // 3.
    Vector3 half{size.x * std::abs(s.x) * 0.5f, size.y * std::abs(s.y) * 0.5f,
                 size.z * std::abs(s.z) * 0.5f};
    return Shape::Box(WorldCenter(), t.Rotation(), half);
}

void BoxCollider::Register() {
    TypeRegistry::Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property<Vector3>(
            "size", [](const BoxCollider& c) { return c.Size(); },
            [](BoxCollider& c, Vector3 v) { c.SetSize(v); });
}

}  // namespace engine
