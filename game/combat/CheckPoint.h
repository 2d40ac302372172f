#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
struct ContactEvent;
}

/// An objective checkpoint: a solid collider with a kinematic body. The player walking into
/// it advances the level's objectives by one; then it switches itself off.
class CheckPoint : public engine::Behaviour {
  public:
    void OnContactEnter(const engine::ContactEvent& contact) override;

    static void Register();
};
