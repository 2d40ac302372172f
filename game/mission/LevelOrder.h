#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Entry i of `list` becomes entry order[i] of `authored`, the list as it was before any
/// reordering (a separate copy, never `list` itself). An entry whose order is missing or is not
/// an index of `authored` keeps its place, and `onBadIndex(i)` says so.
template <class T, class OnBadIndex>
void Reorder(std::vector<T>& list, const std::vector<T>& authored,
             const std::vector<int32_t>& order, OnBadIndex&& onBadIndex) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (i >= order.size() || order[i] < 0 || static_cast<size_t>(order[i]) >= authored.size()) {
            onBadIndex(i);
            continue;
        }
        list[i] = authored[static_cast<size_t>(order[i])];
    }
}
