#include "engine/core/ComponentList.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

bool SortsBefore(const Component* a, const std::pair<uint64_t, uint32_t>& key) {
    return ComponentList::KeyOf(*a) < key;
}

}  // namespace

std::pair<uint64_t, uint32_t> ComponentList::KeyOf(const Component& component) {
    return {component.Object()->OrderKey(), component.IndexInObject()};
}

size_t ComponentList::ChunkFor(const std::pair<uint64_t, uint32_t>& key) const {
    auto found = std::partition_point(
        chunks.begin(), chunks.end(),
        [&](const std::vector<Component*>& chunk) { return SortsBefore(chunk.back(), key); });
    return found == chunks.end() ? chunks.size() - 1 : size_t(found - chunks.begin());
}

void ComponentList::Insert(Component* component) {
    if (chunks.empty()) {
        chunks.push_back({component});
        return;
    }
    const auto key = KeyOf(*component);
    const size_t at = ChunkFor(key);
    std::vector<Component*>& chunk = chunks[at];
    auto place = std::partition_point(chunk.begin(), chunk.end(),
                                      [&](const Component* c) { return SortsBefore(c, key); });
    chunk.insert(place, component);
    if (chunk.size() > 2 * kChunk) {
        std::vector<Component*> upper(chunk.begin() + kChunk, chunk.end());
        chunk.resize(kChunk);
        chunks.insert(chunks.begin() + std::ptrdiff_t(at) + 1, std::move(upper));
    }
}

void ComponentList::Remove(Component* component) {
    if (chunks.empty())
        return;
    const auto key = KeyOf(*component);
    const size_t at = ChunkFor(key);
    std::vector<Component*>& chunk = chunks[at];
    auto found = std::find(chunk.begin(), chunk.end(), component);
    if (found == chunk.end())
        return;
    chunk.erase(found);
    if (chunk.empty())
        chunks.erase(chunks.begin() + std::ptrdiff_t(at));
}

size_t ComponentList::Size() const {
    size_t size = 0;
    for (const auto& chunk : chunks) size += chunk.size();
    return size;
}

}  // namespace engine
