#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// Carries `Player` along with this object: every frame it takes this object's world
/// position and rotation.
class PlayerCamRoot : public engine::Behaviour {
  public:
    engine::ObjectRef Player;

    void Update() override;

    static void Register();
};
