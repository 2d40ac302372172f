#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TimedSequence.h"

namespace engine {

class Behaviour;

/// Identifies one running sequence; stale once it ends or is stopped.
struct SequenceId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const SequenceId&) const = default;
};

/// Runs the timed sequences of every behaviour (frame step 7).
class SequenceScheduler {
  public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    /// Runs `sequence` at once until its first wait, then keeps it.
    SequenceId Start(Behaviour& owner, TimedSequence sequence, long frame, double gameTime,
                     double realTime);
    void Stop(SequenceId id);
    bool IsRunning(SequenceId id) const;

    /// Resumes every sequence whose wait has ended, in the order the waits began.
    void RunDue(long frame, double gameTime, double realTime);

    /// Sequences waiting on a request (headless runs pace frames while any are).
    size_t WaitingOnRequests() const { return requestWaits; }
    size_t Count() const { return slots.size() - freeSlots.size(); }
    void StopAll();

  private:
    struct Record {
        TimedSequence::CoroutineHandle coroutine;
        const char* ownerType = "";
        uint32_t generation = 1;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        SequenceWait::Kind kind = SequenceWait::Kind::Frame;
        long waitFrame = 0;
        uint64_t waitOrder = 0;
    };
    struct TimedEntry {
        double due;
        uint64_t order;
        uint32_t slot;
        uint32_t generation;
        bool operator>(const TimedEntry& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };
    using TimedQueue =
        std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<TimedEntry>>;

    void Resume(uint32_t slot, long frame, double gameTime, double realTime);
    void Park(uint32_t slot, long frame, double gameTime, double realTime);
    void Free(uint32_t slot);
    bool Valid(uint32_t slot, uint32_t generation) const {
        return slot < slots.size() && slots[slot].inUse && slots[slot].generation == generation;
    }

    std::vector<Record> slots;
    std::vector<uint32_t> freeSlots;
    TimedQueue gameWaits;
    TimedQueue realWaits;
    std::vector<SequenceId> pollWaits;  // frame, condition and request waits
    size_t requestWaits = 0;
    uint64_t nextOrder = 0;
};

}  // namespace engine
