#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

/// The player's rocket weapon: each shot spawns the `rocket` template at the
/// muzzle facing the aim (see Projectile::Launch), at most one per
/// `fireInterval` seconds of game time. The rocket's own behaviours (the
/// level's collision checker, or a Projectile) decide what it does on impact.
class RocketLauncher : public engine::Behaviour {
  public:
    engine::TemplateRef rocket;
    /// Where rockets leave; absent: this object.
    engine::ObjectRef muzzle;
    /// The character holding it: its colliders are the rocket's owner's. Absent:
    /// the nearest object above with a CharacterMotor, else this one.
    engine::ObjectRef holder;
    float fireInterval = 1.5f;
    /// The start speed of a rocket that flies by a dynamic body.
    float launchSpeed = 30;

    engine::SceneObject* Holder() const;
    engine::Vector3 Origin() const;
    bool Ready() const;
    /// Rockets launched so far.
    uint32_t Shots() const { return shots; }
    /// One rocket towards `point`; false when not ready, dead, or it has no rocket.
    bool FireAt(engine::Vector3 point);
    /// One rocket along `direction`.
    bool Fire(engine::Vector3 direction);
    /// The last rocket it spawned (tests, the autopilot).
    engine::SceneObject* LastRocket() const { return last.Get(); }

    static void Register();

  private:
    bool hasFired = false;
    uint32_t shots = 0;
    double lastShotTime = 0;
    engine::ObjectRef last;
};
