#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;
struct HandlerInfo;

/// Calls registered methods by name after a delay of game time (frame step 6).
/// Nothing scheduled in frame N is due before frame N + 1.
class InvokeScheduler {
  public:
    /// Throws std::invalid_argument when `method` is not a no-argument handler of the type.
    void Schedule(Component& target, std::string_view method, double delay, long frame,
                  double gameTime);
    void Cancel(const Component& target, std::string_view method = {});
    bool IsPending(const Component& target, std::string_view method) const;

    /// Fires what is due, in due order (ties: in the order scheduled).
    void RunDue(long frame, double gameTime);

  private:
    struct Entry {
        double due;
        uint64_t order;
        long frame;
        Handle target;
        const HandlerInfo* handler;
        const std::string* method;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    std::vector<Entry> entries;   // a heap ordered by Later
    std::vector<Entry> incoming;  // scheduled, not yet in the heap
    uint64_t nextOrder = 0;
};

}  // namespace engine
