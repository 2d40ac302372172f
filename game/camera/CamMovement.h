#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
struct TriggerEvent;
}

/// A camera that looks at `Parent` while it sinks towards it (down and forward) until its
/// local height is 4.5; a body inside its trigger pushes it back up and away.
class CamMovement : public engine::Behaviour {
  public:
    engine::ObjectRef Parent;

    void Update() override;
    void OnTriggerStay(const engine::TriggerEvent& other) override;

    static void Register();
};
