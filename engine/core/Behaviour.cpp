/*
 * Forwards a script's delayed calls and sequences to the schedulers of its world, stamped with
 * that world's current frame and times. The ids of running sequences are also kept here, so that
 * StopAllSequences can end them together. Ids of finished ones stay listed until the next
 * StartSequence or StopAllSequences.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/EngineErrors.h"
#include "engine/core/World.h"

namespace engine {

World& Behaviour::GetWorld() const {
    return Object() ? Object()->GetWorld() : World::Current();
}

void Behaviour::InvokeLater(std::string_view method, double delay) {
    World& world = GetWorld();
    world.Invokes().Schedule(*this, method, delay, world.Frame(), world.GameTime());
}

void Behaviour::CancelInvoke(std::string_view method) {
    GetWorld().Invokes().Cancel(*this, method);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    return GetWorld().Invokes().IsPending(*this, method);
}

SequenceId Behaviour::StartSequence(TimedSequence sequence) {
    World& world = GetWorld();
    if (Object() && !Object()->ActiveInHierarchy()) {
        ReportEngineError(Type().name + " on inactive " + Object()->Name() +
                          " cannot start a sequence");
        return {};
    }
    SequenceScheduler& scheduler = world.Sequences();
    // Starting is the one place where finished ids are pruned, which keeps the list from growing
    // with each sequence ever started.
    std::erase_if(sequences, [&](SequenceId id) { return !scheduler.IsRunning(id); });
    SequenceId id = scheduler.Start(*this, std::move(sequence), world.Frame(), world.GameTime(),
                                    world.RealTime());
    // Its first step deactivated the object before the id was listed here, so
    // the deactivation could not stop it.
    if (Object() && !Object()->ActiveInHierarchy())
        scheduler.Stop(id);
    // A sequence that already ended in its first step is not listed, yet its id is still returned.
    if (scheduler.IsRunning(id))
        sequences.push_back(id);
    return id;
}

void Behaviour::StopSequence(SequenceId id) {
    GetWorld().Sequences().Stop(id);
}

void Behaviour::StopAllSequences() {
    if (sequences.empty())
        return;
    SequenceScheduler& scheduler = GetWorld().Sequences();
    std::vector<SequenceId> ids;
    // Emptying the member first keeps this loop valid if a stop changes `sequences`.
    ids.swap(sequences);
    for (SequenceId id : ids) scheduler.Stop(id);
}

}  // namespace engine
