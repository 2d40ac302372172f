#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

/// A tank's or turret's gunner: while the object tagged "Player" is within
/// `range` of the turret, it turns the `turret` part towards him (about the
/// vertical) and fires the `projectile` template from `muzzle` at him every
/// `fireInterval` seconds of game time he stays in range; the first shot
/// comes one interval after he enters. Holds fire at the pause gate.
class Gunner : public engine::Behaviour {
  public:
    /// The part that turns; absent: this object.
    engine::ObjectRef turret;
    /// Where shots leave; absent: the turret.
    engine::ObjectRef muzzle;
    engine::TemplateRef projectile;
    float range = 60;
    float fireInterval = 3;
    /// Where it aims on the player, above his feet.
    float aimHeight = 1.2f;
    /// The start speed of a shot that flies by a dynamic body.
    float launchSpeed = 30;

    engine::SceneObject* Turret() const;
    /// Shots fired so far.
    int ShotCount() const { return shots; }

    /// A gunner without a projectile template is reported (the level misses it).
    void Start() override;
    void Update() override;
    static void Register();

  private:
    double charge = 0;  // game seconds in range since the last shot
    int shots = 0;
};
