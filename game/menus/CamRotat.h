#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// Turns its object (a camera) around TargetPos about the world's up axis, in game time.
class CamRotat : public engine::Behaviour {
  public:
    float Speed = 7.5f;  // degrees per second
    engine::ObjectRef TargetPos;

    void Update() override;

    static void Register();
};
