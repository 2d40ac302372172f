#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/TimedSequence.h"

namespace engine {

class World;

/// A game script: a component with invokes by method name and timed sequences.
class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

    /// Calls the method registered under `method` after `delay` seconds of game
    /// time. Survives disabling and deactivation; dropped when this is destroyed.
    void InvokeLater(std::string_view method, double delay);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    /// Runs `sequence` at once until its first wait. Deactivating the object
    /// stops it (disabling this behaviour does not).
    SequenceId StartSequence(TimedSequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    World& GetWorld() const;

  private:
    std::vector<SequenceId> sequences;
};

}  // namespace engine
