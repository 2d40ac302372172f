#pragma once

#include "engine/core/Behaviour.h"

/// Spins its object about its own vertical axis (a radar dish, a fan): `speed` degrees per
/// frame of a 60-frames-per-second game, in game time, so a pause stops it.
class rotation : public engine::Behaviour {
  public:
    float speed = 0;

    void Update() override;

    static void Register();
};
