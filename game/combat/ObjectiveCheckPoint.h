#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
struct ContactEvent;
}

/// An objective checkpoint: a solid collider with a kinematic body. The player walking into
/// it advances the level's objectives by one; then it switches itself off. (The file is not
/// named after the class: CheckPoint.h and Checkpoint.h, the route gate, are one file where
/// case is ignored.)
class CheckPoint : public engine::Behaviour {
  public:
    void OnContactEnter(const engine::ContactEvent& contact) override;

    static void Register();
};
