#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/services/DebugLog.h"

namespace engine::test {

/// How many debug log lines read exactly `text`.
inline size_t LogCount(std::string_view text) {
    const auto& entries = DebugLog::Entries();
    return static_cast<size_t>(std::count(entries.begin(), entries.end(), text));
}

}  // namespace engine::test
