#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/combat/Checkpoint.h"
#include "game/combat/LookAtTargetController.h"

/// Leads the player along a route of checkpoints: only the current one is on, the arrow
/// points at it, and entering it moves on to the next. After the last the arrow goes off.
class CheckpointController : public engine::Behaviour {
  public:
    std::vector<engine::Ref<Checkpoint>> CheckpointsList;
    engine::Ref<LookAtTargetController> Arrow;
    engine::Ref<Checkpoint> CurrentCheckpoint;
    int32_t CheckpointId = 0;

    void Start() override;
    void OnDestroyed() override;

    /// Makes `checkpoint` the one to reach: the previous one goes off and is no longer
    /// listened to; this one goes on and the arrow points at it.
    void SetCurrentCheckpoint(Checkpoint* checkpoint);
    /// The current checkpoint was entered: on to the next, or the route is done.
    void CheckpointActivated();

    static void Register();

  private:
    void StopListening();

    int32_t listenerId = 0;  // on CurrentCheckpoint; 0 when not listening
};
