#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
struct TriggerEvent;
}

/// One gate of a checkpoint route: a trigger that reports any body entering it to whoever
/// listens (the route's CheckpointController).
class Checkpoint : public engine::Behaviour {
  public:
    /// An event without arguments. Listeners are not copied with the checkpoint, and the
    /// list may change while it is raised.
    class Event {
      public:
        using Listener = std::function<void()>;

        Event() = default;
        Event(const Event&) {}
        Event& operator=(const Event&) = delete;

        /// Adds `listener`; the returned id removes it.
        int32_t Add(Listener listener);
        void Remove(int32_t id);
        bool HasListeners() const { return !listeners.empty(); }
        void Raise() const;

      private:
        std::vector<std::pair<int32_t, Listener>> listeners;
        int32_t nextId = 1;
    };

    Event CheckpointActivated;

    void OnTriggerEnter(const engine::TriggerEvent& other) override;

    static void Register();
};
