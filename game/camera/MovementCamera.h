#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

/// Orbits its object about the world's up axis through `point` (where `target` stood when
/// the behaviour started), 20 x `speedMove` degrees per second.
class MovementCamera : public engine::Behaviour {
  public:
    engine::ObjectRef target;
    float speedMove = 1;
    engine::Vector3 point;

    void Start() override;
    void Update() override;

    static void Register();
};
