#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class SceneObject;

/// Every layer: the mask for a ray cast that skips none.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// Where a ray struck: the point, the surface normal there, the distance
/// from the origin, and the collider and its object.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    ObjectRef object;
};

/// What a ray cast skips. `ignore` lists objects whose colliders, and their
/// children's, the ray passes through (a shooter's own body and parts).
struct RaycastOptions {
    bool includeTriggers = false;
    std::vector<const SceneObject*> ignore;
};

}  // namespace engine
