#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// The character kit's third-person camera: orbits `target` at a horizontal
/// and vertical angle (degrees), with an aim image shown while playing.
class ThirdPersonCamera : public engine::Behaviour {
  public:
    engine::ObjectRef target;
    engine::ObjectRef aimImage;
    float horizontalAngle = 0;
    float verticalAngle = 10;
    float distance = 4;
    float height = 1.6f;

    void LateUpdate() override;
    static void Register();
};
