#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"

/// The bullet camera's flight: the rig and the bullet model close in on the
/// hit marker by fixed steps per frame, so the slow motion does not slow them.
/// Sits on the bullet camera rig.
class Bullet_Anim : public engine::Behaviour {
  public:
    float speed = 0;             // rig travel per frame
    float speedbullet = 0;       // bullet model travel per frame
    engine::ObjectRef position;  // the marker, taken at start
    engine::ObjectRef bullet;    // the bullet model

    void Start() override;
    void Update() override;
    /// Waits 2 s of game time, then slows the game to a tenth.
    engine::TimedSequence settimescale();

    static void Register();
};
