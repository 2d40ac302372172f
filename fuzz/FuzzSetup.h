#pragma once

#include <cstdint>
#include <string>

#include "engine/services/DebugLog.h"
#include "engine/services/Trace.h"
#include "game/GameTypes.h"

/// What every fuzz target does once and per input: the type registry filled,
/// the memory log and trace kept small.
inline void FuzzOnce() {
    static bool done = [] {
        RegisterGameTypes();
        return true;
    }();
    (void)done;
}

inline void FuzzReset() {
    engine::DebugLog::Clear();
    engine::Trace::Clear();
}

inline std::string FuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
