#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A generation-checked reference to an engine entity (scene object or
/// component). A handle to something destroyed reads as absent; a stale
/// handle never reaches freed memory.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = null

    bool IsNull() const { return generation == 0; }
    bool operator==(const Handle&) const = default;
};

/// Slot table behind every handle. Slots are reused; each reuse bumps the
/// generation, so old handles stop resolving.
class HandleTable {
  public:
    static HandleTable& Instance();

    Handle Add(void* entity);
    void Remove(Handle handle);
    void* Get(Handle handle) const {
        if (handle.index >= slots.size())
            return nullptr;
        const Slot& slot = slots[handle.index];
        return slot.generation == handle.generation ? slot.entity : nullptr;
    }

  private:
    struct Slot {
        void* entity = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
};

}  // namespace engine
