#pragma once

#include "engine/core/Behaviour.h"

/// The character kit's player controller: marks the character the player
/// drives. Input handling (move, aim, fire) grows on this in the combat work.
class PlayerController : public engine::Behaviour {
  public:
    float turnSpeed = 120;

    static void Register();
};
