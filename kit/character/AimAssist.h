#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class World;
}

/// A stick turns the aim more slowly while it passes over a live enemy, so that a thumb can
/// stop on him; the mouse is left as it is. Line of sight is not asked: the slowdown only
/// eases the aim, it never moves it.
class AimAssist {
  public:
    /// The stick's speed while the aim is on an enemy.
    static constexpr float kSlowdown = 0.4f;
    /// Half the cone round the aim that counts as on him, degrees at the normal view; a
    /// narrowed view (the scope) narrows it as much.
    static constexpr float kNearDegrees = 4;
    /// Enemies further away than this are not eased onto.
    static constexpr float kReach = 150;
    /// Where on an enemy the aim is measured to, above his feet.
    static constexpr float kChestHeight = 1.2f;

    /// The factor for the stick's aim: kSlowdown when a live enemy of `world` lies within the
    /// cone round `along` from `eye` (`viewScale` 1 at the normal view), else 1.
    static float StickFactor(const engine::World& world, engine::Vector3 eye, engine::Vector3 along,
                             float viewScale);
};
