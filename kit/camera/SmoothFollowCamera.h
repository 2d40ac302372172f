#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// Follows `target` smoothly from behind and above it (late update).
class SmoothFollowCamera : public engine::Behaviour {
  public:
    engine::ObjectRef target;
    float distance = 6;
    float height = 3;
    float damping = 3;
    bool followRotation = true;

    void SetTarget(engine::SceneObject* newTarget);
    void LateUpdate() override;
    static void Register();
};
