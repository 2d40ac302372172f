/*
 * Holds a capsule's radius, height and axis index and turns them into a world-space shape. Each
 * setter returns early on a refused value, leaving the old one, and otherwise calls ShapeChanged,
 * which has the physics world mark the collider dirty and call WorldShape at its next sync. The
 * registered properties go through the same setters, so values set by name get the same checks.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ValueCheck.h"

namespace engine {

void CapsuleCollider::SetRadius(float value) {
    if (!ValueCheck::Accepts(*this, "radius", value, true))
        return;
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (!ValueCheck::Accepts(*this, "height", value, true))
        return;
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int32_t value) {
    // WorldShape indexes a three-element array with this value, so anything outside 0..2 would
    // read past its end.
    if (value < 0 || value > 2) {
        ReportEngineError("CapsuleCollider on \"" +
                          (Object() ? Object()->Name() : std::string("?")) +
                          "\": direction must be 0 (x), 1 (y) or 2 (z), not " +
                          std::to_string(value) + "; kept the old value");
        return;
    }
    direction = value;
    ShapeChanged();
}

Shape CapsuleCollider::WorldShape() const {
    const Transform& t = GetTransform();
    Vector3 s = t.LossyScale();
    float scales[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    Vector3 local = direction == 0   ? Vector3::Right()
                    : direction == 2 ? Vector3::Forward()
                                     : Vector3::Up();
    float along = scales[direction];
    // The modulo picks the two other axes: direction 1 compares scales[2] and scales[0].
    float across = std::max(scales[(direction + 1) % 3], scales[(direction + 2) % 3]);
    float r = radius * across;
    // Half the core segment, without the round ends: radius 0.5 and height 2 at scale 1 give 0.5.
    // The clamp stops a short capsule from getting a negative length.
    float half = std::max(0.0f, height * along * 0.5f - r);
    Vector3 axis = t.Rotation() * local;
    Vector3 c = WorldCenter();
    return Shape::Capsule(c - axis * half, c + axis * half, r);
}

void CapsuleCollider::Register() {
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property<float>(
            "radius", [](const CapsuleCollider& c) { return c.Radius(); },
            [](CapsuleCollider& c, float v) { c.SetRadius(v); })
        .Property<float>(
            "height", [](const CapsuleCollider& c) { return c.Height(); },
            [](CapsuleCollider& c, float v) { c.SetHeight(v); })
        .Property<int32_t>(
            "direction", [](const CapsuleCollider& c) { return c.Direction(); },
            [](CapsuleCollider& c, int32_t v) { c.SetDirection(v); });
}

}  // namespace engine
