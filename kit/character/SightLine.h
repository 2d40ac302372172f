#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

/// Whether anything solid stands between two points: what a soldier sees, and what a
/// hiding place hides him from.
class SightLine {
  public:
    /// True when the ray from `from` to `to`, on the layers of `mask`, past `looker`'s own
    /// colliders and every trigger, strikes nothing but `seen` or what is below it (no
    /// `seen`: nothing at all). A world without physics hides nothing.
    static bool Clear(engine::World& world, engine::Vector3 from, engine::Vector3 to,
                      uint32_t mask, const engine::SceneObject* looker,
                      const engine::SceneObject* seen);
};
