#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/Trace.h"

namespace engine::test {

/// The trace entries of `kind`, whole.
inline std::vector<nlohmann::json> TraceEntriesOf(std::string_view kind) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& entry : Trace::Entries()) {
        if (entry.value("kind", "") == kind)
            found.push_back(entry);
    }
    return found;
}

/// The trace entries of `kind` with their kind, frame and time stamps taken off, so a test
/// compares only what the entries say.
inline std::vector<nlohmann::json> TraceDetails(std::string_view kind) {
    std::vector<nlohmann::json> found = TraceEntriesOf(kind);
    for (nlohmann::json& entry : found) {
        entry.erase("kind");
        entry.erase("frame");
        entry.erase("time");
    }
    return found;
}

}  // namespace engine::test
