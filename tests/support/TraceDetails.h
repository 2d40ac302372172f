#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/Trace.h"

namespace engine::test {

/// The trace entries of `kind` with their kind, frame and time stamps taken off, so a test
/// compares only what the entries say.
inline std::vector<nlohmann::json> TraceDetails(std::string_view kind) {
    std::vector<nlohmann::json> found;
    for (nlohmann::json entry : Trace::Entries()) {
        if (entry["kind"] != kind)
            continue;
        entry.erase("kind");
        entry.erase("frame");
        entry.erase("time");
        found.push_back(std::move(entry));
    }
    return found;
}

}  // namespace engine::test
