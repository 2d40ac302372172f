#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A node's place in its parent, as a model's clips key it.
struct NodeTransform {
    Vector3 translation;
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale{1, 1, 1};

    /// `a` at 0, `b` at 1; rotations take the shorter way round.
    static NodeTransform Lerp(const NodeTransform& a, const NodeTransform& b, float t) {
        return {Vector3::Lerp(a.translation, b.translation, t),
                Quaternion::Slerp(a.rotation, b.rotation, t), Vector3::Lerp(a.scale, b.scale, t)};
    }
};

}  // namespace engine
