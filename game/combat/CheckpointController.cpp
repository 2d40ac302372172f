/*
 * Steps through a list of checkpoints by listening to one at a time. Start switches the whole list
 * off and selects the first; entering the current one raises its event, which calls
 * CheckpointActivated, and that selects the next or closes the route. `CurrentCheckpoint` and
 * `listenerId` belong together and must change in step.
 */
#include "game/combat/CheckpointController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace {

void SetActive(Checkpoint* checkpoint, bool active) {
    if (checkpoint && checkpoint->Object())
        checkpoint->Object()->SetActive(active);
}

}  // namespace

void CheckpointController::Start() {
    for (const engine::Ref<Checkpoint>& checkpoint : CheckpointsList)
        SetActive(checkpoint.Get(), false);
    CheckpointId = 0;
    if (!CheckpointsList.empty())
        SetCurrentCheckpoint(CheckpointsList.front().Get());
}

void CheckpointController::OnDestroyed() {
    StopListening();
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint* checkpoint) {
    // This must happen before `CurrentCheckpoint` is overwritten, because StopListening finds the
    // event to leave through it.
    if (Checkpoint* previous = CurrentCheckpoint.Get()) {
        SetActive(previous, false);
        StopListening();
    }
    CurrentCheckpoint = checkpoint;
    if (!checkpoint)
        return;
    // The listener holds a handle, not this: a controller gone first is simply not told.
    listenerId =
        checkpoint->CheckpointActivated.Add([self = engine::Ref<CheckpointController>(this)] {
            if (CheckpointController* controller = self.Get())
                controller->CheckpointActivated();
        });
    if (LookAtTargetController* arrow = Arrow.Get())
        arrow->Target = checkpoint->Object();
    // Switched on last, when the listener is already in place to hear an entry.
    SetActive(checkpoint, true);
}

// With three checkpoints the index goes from 0 to 1 and 2, and the third entry makes it 3, which
// ends the route. It runs inside the event's Raise, which works on a copy, so removing the
// listener here does not disturb the loop.
void CheckpointController::CheckpointActivated() {
    ++CheckpointId;
    if (CheckpointId >= 0 && static_cast<size_t>(CheckpointId) < CheckpointsList.size()) {
        SetCurrentCheckpoint(CheckpointsList[static_cast<size_t>(CheckpointId)].Get());
        return;
    }
    SetActive(CurrentCheckpoint.Get(), false);
    StopListening();
    if (LookAtTargetController* arrow = Arrow.Get(); arrow && arrow->Object())
        arrow->Object()->SetActive(false);
}

// The id is cleared even when the checkpoint is already gone, so a repeated call does nothing.
void CheckpointController::StopListening() {
    if (Checkpoint* current = CurrentCheckpoint.Get(); current && listenerId != 0)
        current->CheckpointActivated.Remove(listenerId);
    listenerId = 0;
}

void CheckpointController::Register() {
    using T = CheckpointController;
    engine::TypeRegistry::Register<T>("CheckpointController")
        .Field("CheckpointsList", &T::CheckpointsList)
        .Field("Arrow", &T::Arrow)
        .Field("CurrentCheckpoint", &T::CurrentCheckpoint)
        .Field("CheckpointId", &T::CheckpointId)
        .Handler("CheckpointActivated", &T::CheckpointActivated);
}
