#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// A deer's ragdoll: body parts that ride along passively (kinematic, their
/// colliders disabled triggers) until death hands them to physics.
class Ragggdolll : public engine::Behaviour {
  public:
    std::vector<engine::ObjectRef> deers;  // body parts, each with a rigid body

    void Start() override;
    /// The parts fall under physics, their colliders solid and enabled.
    void ACtiveraggDoll();

    static void Register();

  private:
    void SetRagdoll(bool active);
};
