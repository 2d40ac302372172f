#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// Turns its object towards `Target` after the other behaviours have moved (late update):
/// at once, or with `smooth` by a spherical step of frame time x `damping` per frame.
class LookAtTargetController : public engine::Behaviour {
  public:
    engine::ObjectRef Target;
    bool smooth = false;
    float damping = 0;

    void LateUpdate() override;

    static void Register();
};
