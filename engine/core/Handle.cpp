#include "engine/core/Handle.h"

#include <cassert>

namespace engine {

HandleTable& HandleTable::Instance() {
    // Never destroyed: components held in the game's statics (GameStartScript's network
    // handler) are destroyed at exit, after any static made here would be, and unregister
    // their handles then.
    static HandleTable* const table = new HandleTable;
    return *table;
}

Handle HandleTable::Add(void* entity) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].entity = entity;
    return {index, slots[index].generation};
}

void HandleTable::Remove(Handle handle) {
    assert(Get(handle) != nullptr);
    Slot& slot = slots[handle.index];
    slot.entity = nullptr;
    // Generation 0 means null, so a wrap past 4294967295 continues at 1.
    if (++slot.generation == 0)
        slot.generation = 1;
    freeSlots.push_back(handle.index);
}

}  // namespace engine
