#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

/// Keeps its object at `target` plus an offset (the minimap camera over the player).
class CamFollow : public engine::Behaviour {
  public:
    /// The axes the offset is given in: the target's own, or the world's.
    enum class Space { Self, World };

    engine::ObjectRef target;
    engine::Vector3 offsetPosition;
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true;  // not read

    void Update() override;

    static void Register();
};
