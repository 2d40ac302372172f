#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class CoverPoint;

/// Picks a soldier's next place among the level's cover points: somewhere to hide from his
/// enemy, or somewhere to shoot at him from another side.
class CoverFinder {
  public:
    struct Query {
        engine::World& world;
        const engine::SceneObject& soldier;
        /// What the soldier hides from or flanks, and the point on it that shots aim at.
        const engine::SceneObject& threat;
        engine::Vector3 threatAim;
        /// The soldier's eye height above a point, and the layers that block sight.
        float eyeHeight = 1.5f;
        uint32_t mask = ~0u;
    };

    /// The nearest free point within `reach` of the soldier from which the threat's aim
    /// point cannot be seen, and that takes him no more than `kMaxCloser` towards it.
    static CoverPoint* Hide(const Query& query, float reach);
    /// The nearest free point within `reach` of the threat that sees it clearly, on a
    /// bearing from the threat at least `minTurnDegrees` off the soldier's present one.
    static CoverPoint* Flank(const Query& query, float reach, float minTurnDegrees);

    static constexpr float kMaxCloser = 4;

  private:
    static bool Sees(const Query& query, engine::Vector3 from);
};
