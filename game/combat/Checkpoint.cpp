/*
 * Turns a trigger entry into a call to registered listeners, without looking at what entered.
 */
#include "game/combat/Checkpoint.h"

#include <algorithm>

#include "engine/core/PhysicsEvents.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"

int32_t Checkpoint::Event::Add(Listener listener) {
    // Ids start at 1 and are not reused, which leaves 0 free for CheckpointController to mean "not
    // listening".
    const int32_t id = nextId++;
    listeners.emplace_back(id, std::move(listener));
    return id;
}

void Checkpoint::Event::Remove(int32_t id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void Checkpoint::Event::Raise() const {
    // A listener may stop listening (or start another) while it is told.
    const auto snapshot = listeners;
    // A listener removed during the round is still called in it; one added waits for the next
    // Raise.
    for (const auto& [id, listener] : snapshot) listener();
}

void Checkpoint::OnTriggerEnter(const engine::TriggerEvent&) {
    engine::DebugLog::Log("Activate");
    CheckpointActivated.Raise();
}

void Checkpoint::Register() {
    engine::TypeRegistry::Register<Checkpoint>("Checkpoint");
}
