/*
 * Keeps delayed calls in two lists. Schedule appends to `incoming`; RunDue moves the calls from
 * earlier frames into a heap whose front is due first, then pops and calls until the front lies in
 * the future. Targets are held by handle, so a call whose target has gone is skipped when its turn
 * comes.
 */
#include "engine/core/InvokeScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {
void InvokeScheduler::Schedule(Component& target, std::string_view method, double delay, long frame,
                               double gameTime) {
    auto it = target.Type().handlers.find(std::string(method));
    const HandlerInfo* handler = it == target.Type().handlers.end() ? nullptr : &it->second;
    if (!handler || !handler->noArg) {
        throw std::invalid_argument("InvokeLater: " + target.Type().name + " has no method \"" +
                                    std::string(method) + "\"");
    }
    // A negative delay counts as zero. The entry points at the handler and name inside the type's
    // table, so both must stay in place while the call is pending.
    incoming.push_back({gameTime + std::max(0.0, delay), nextOrder++, frame, target.GetHandle(),
                        handler, &it->first});
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
    auto match = [&](const Entry& e) {
        // An empty name matches all calls pending for the target.
        return e.target == target.GetHandle() && (method.empty() || *e.method == method);
    };
    std::erase_if(entries, match);
    std::erase_if(incoming, match);
    // Erasing from the middle breaks the heap order that RunDue's pop_heap relies on.
    std::make_heap(entries.begin(), entries.end(), Later{});
}

bool InvokeScheduler::IsPending(const Component& target, std::string_view method) const {
    auto match = [&](const Entry& e) {
        return e.target == target.GetHandle() && (method.empty() || *e.method == method);
    };
    return std::any_of(entries.begin(), entries.end(), match) ||
           std::any_of(incoming.begin(), incoming.end(), match);
}

void InvokeScheduler::RunDue(long frame, double gameTime) {
    // Calls scheduled in an earlier frame join the heap; this frame's wait.
    size_t kept = 0;
    for (const Entry& e : incoming) {
        if (e.frame < frame) {
            entries.push_back(e);
            std::push_heap(entries.begin(), entries.end(), Later{});
        } else {
            incoming[kept++] = e;
        }
    }
    incoming.resize(kept);
    // A handler that schedules again adds to `incoming` only, so even a zero delay cannot keep
    // this loop going.
    while (!entries.empty() && entries.front().due <= gameTime + Time::kSlack) {
        std::pop_heap(entries.begin(), entries.end(), Later{});
        // Copied out before the call, because the handler may cancel calls and so rearrange
        // `entries`.
        Entry e = entries.back();
        entries.pop_back();
        auto* target = static_cast<Component*>(HandleTable::Instance().Get(e.target));
        if (!target)
            continue;  // destroyed: dropped with it
        try {
            e.handler->noArg(*target);
        } catch (...) {
            ReportCallbackError(std::current_exception(), target->Type().name,
                                "invoke " + *e.method);
        }
    }
}

}  // namespace engine
