#include "engine/core/InvokeScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
constexpr double kTimeSlack = 1e-7;
}

void InvokeScheduler::Schedule(Component& target, std::string_view method, double delay,
                               long frame, double gameTime) {
    const HandlerInfo* handler = target.Type().FindHandler(method);
    if (!handler || !handler->noArg) {
        throw std::invalid_argument("InvokeLater: " + target.Type().name + " has no method \"" +
                                    std::string(method) + "\"");
    }
    entries.push_back({gameTime + std::max(0.0, delay), nextOrder++, frame, target.GetHandle(),
                       handler, std::string(method)});
    std::push_heap(entries.begin(), entries.end(), Later);
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
    std::erase_if(entries, [&](const Entry& e) {
        return e.target == target.GetHandle() && (method.empty() || e.method == method);
    });
    std::make_heap(entries.begin(), entries.end(), Later);
}

bool InvokeScheduler::IsPending(const Component& target, std::string_view method) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.target == target.GetHandle() && (method.empty() || e.method == method);
    });
}

void InvokeScheduler::RunDue(long frame, double gameTime) {
    std::vector<Entry> scheduledThisFrame;
    while (!entries.empty() && entries.front().due <= gameTime + kTimeSlack) {
        std::pop_heap(entries.begin(), entries.end(), Later);
        Entry e = std::move(entries.back());
        entries.pop_back();
        if (e.frame >= frame) {
            scheduledThisFrame.push_back(std::move(e));
            continue;
        }
        auto* target = static_cast<Component*>(HandleTable::Instance().Get(e.target));
        if (!target) continue;  // destroyed: dropped with it
        try {
            e.handler->noArg(*target);
        } catch (...) {
            ReportCallbackError(std::current_exception(), target->Type().name,
                                "invoke " + e.method);
        }
    }
    for (Entry& e : scheduledThisFrame) {
        entries.push_back(std::move(e));
        std::push_heap(entries.begin(), entries.end(), Later);
    }
}

}  // namespace engine
