/*
 * Drives coroutines held in reusable slots. Start runs a body up to its first wait; Resume then
 * either frees the slot or parks it, with timed waits in two heaps and the other kinds in a polled
 * list. RunDue gathers what is ready from all three, sorts it by when the waits began and resumes
 * it. Queued entries carry a slot and generation, so those left over from a stopped sequence fail
 * Valid and are dropped.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {
SequenceScheduler::~SequenceScheduler() {
    StopAll();
}

SequenceId SequenceScheduler::Start(Behaviour& owner, TimedSequence sequence, long frame,
                                    double gameTime, double realTime) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Record& r = slots[slot];
    // The record owns the coroutine from here on, and Free destroys it.
    r.coroutine = sequence.Release();
    r.ownerType = owner.Type().name.c_str();
    r.inUse = true;
    r.running = false;
    r.stopRequested = false;
    // Built before Resume, because a body that finishes at once frees the slot and bumps its
    // generation. The caller then gets an id that is already stale.
    SequenceId id{slot, r.generation};
    Resume(slot, frame, gameTime, realTime);
    return id;
}

void SequenceScheduler::Stop(SequenceId id) {
    if (!Valid(id.slot, id.generation))
        return;
    Record& r = slots[id.slot];
    // A coroutine may be destroyed only while suspended. One that stops itself is still executing
    // here, so Resume frees it afterwards.
    if (r.running) {
        r.stopRequested = true;  // destroyed once it suspends
        return;
    }
    Free(id.slot);
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
    return Valid(id.slot, id.generation) && !slots[id.slot].stopRequested;
}

void SequenceScheduler::StopAll() {
    for (uint32_t slot = 0; slot < slots.size(); ++slot) {
        if (!slots[slot].inUse)
            continue;
        if (slots[slot].running) {
            slots[slot].stopRequested = true;
        } else {
            Free(slot);
        }
    }
}

void SequenceScheduler::Free(uint32_t slot) {
    Record& r = slots[slot];
    // The kind reads Request only while the sequence is parked, as Resume resets it first, so each
    // request wait is counted down once.
    if (r.kind == SequenceWait::Kind::Request && requestWaits > 0)
        --requestWaits;
    r.kind = SequenceWait::Kind::Frame;
    if (r.coroutine)
        r.coroutine.destroy();
    r.coroutine = {};
    r.inUse = false;
    // The new generation is what outdates ids and queue entries, so stopping needs no search
    // through the wait queues. Zero is skipped on a wrap.
    if (++r.generation == 0)
        r.generation = 1;
    freeSlots.push_back(slot);
}

void SequenceScheduler::Resume(uint32_t slot, long frame, double gameTime, double realTime) {
    {
        Record& r = slots[slot];
        if (r.kind == SequenceWait::Kind::Request && requestWaits > 0)
            --requestWaits;
        r.kind = SequenceWait::Kind::Frame;
        r.running = true;
    }
    // Kept in a local because the record may move while the body runs.
    TimedSequence::CoroutineHandle coroutine = slots[slot].coroutine;
    coroutine.resume();
    // The body may have started other sequences: `slots` can have moved.
    Record& r = slots[slot];
    r.running = false;
    if (coroutine.done()) {
        // The error lives in the promise, so it is reported before Free destroys the coroutine.
        if (coroutine.promise().error) {
            ReportCallbackError(coroutine.promise().error, r.ownerType, "sequence");
        }
        Free(slot);
        return;
    }
    if (r.stopRequested) {
        Free(slot);
        return;
    }
    Park(slot, frame, gameTime, realTime);
}

void SequenceScheduler::Park(uint32_t slot, long frame, double gameTime, double realTime) {
    Record& r = slots[slot];
    const SequenceWait& wait = r.coroutine.promise().wait;
    r.kind = wait.kind;
    r.waitFrame = frame;
    // Timed and polled waits draw from the same counter, which lets RunDue merge them into one
    // order.
    r.waitOrder = nextOrder++;
    switch (wait.kind) {
        case SequenceWait::Kind::GameSeconds:
            // A wait of 2.5 seconds begun at game time 10 is due at 12.5.
            gameWaits.push({gameTime + wait.seconds, r.waitOrder, slot, r.generation});
            break;
        case SequenceWait::Kind::RealSeconds:
            realWaits.push({realTime + wait.seconds, r.waitOrder, slot, r.generation});
            break;
        case SequenceWait::Kind::Request:
            ++requestWaits;
            pollWaits.push_back({slot, r.generation});
            break;
        case SequenceWait::Kind::Frame:
        case SequenceWait::Kind::Until:
            pollWaits.push_back({slot, r.generation});
            break;
    }
}

void SequenceScheduler::RunDue(long frame, double gameTime, double realTime) {
    struct Due {
        uint64_t order;
        SequenceId id;
    };
    std::vector<Due> due;
    auto takeTimed = [&](TimedQueue& queue, double now) {
        std::vector<TimedEntry> notYet;
        while (!queue.empty() && queue.top().due <= now + Time::kSlack) {
            TimedEntry e = queue.top();
            queue.pop();
            if (!Valid(e.slot, e.generation))
                continue;
            // A wait begun in this frame is held back even when due: a zero-second wait from frame
            // 8 resumes in frame 9 at the earliest. Such entries return to the queue after the
            // loop, since pushing them now would bring them straight back to the top.
            if (slots[e.slot].waitFrame >= frame) {
                notYet.push_back(e);
                continue;
            }
            due.push_back({e.order, {e.slot, e.generation}});
        }
        for (const TimedEntry& e : notYet) queue.push(e);
    };
    takeTimed(gameWaits, gameTime);
    takeTimed(realWaits, realTime);

    std::vector<SequenceId> stillWaiting;
    stillWaiting.reserve(pollWaits.size());
    for (SequenceId id : pollWaits) {
        if (!Valid(id.slot, id.generation))
            continue;
        Record& r = slots[id.slot];
        bool ready = false;
        // A condition is first tested in the frame after its wait began. A null request counts as
        // done.
        if (r.waitFrame < frame) {
            const SequenceWait& wait = r.coroutine.promise().wait;
            try {
                ready = wait.kind == SequenceWait::Kind::Frame ||
                        (wait.kind == SequenceWait::Kind::Until && wait.condition()) ||
                        (wait.kind == SequenceWait::Kind::Request &&
                         (!wait.request || wait.request->IsDone()));
            } catch (...) {
                ReportCallbackError(std::current_exception(), r.ownerType, "sequence condition");
                // A condition that throws ends its own sequence; the rest are still polled.
                Free(id.slot);
                continue;
            }
        }
        if (ready) {
            due.push_back({r.waitOrder, id});
        } else {
            stillWaiting.push_back(id);
        }
    }
    // The list must be settled before anything resumes, because Park appends new waits to it.
    pollWaits.swap(stillWaiting);

    // A polled wait with order 4 thus resumes before a timed one with order 7, whatever their due
    // times.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
    for (const Due& d : due) {
        // An earlier resume may have stopped this one.
        if (Valid(d.id.slot, d.id.generation) && !slots[d.id.slot].stopRequested) {
            Resume(d.id.slot, frame, gameTime, realTime);
        }
    }
}

}  // namespace engine
