#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Component;

/// Components kept in scene order, for a walk: sorted by their object's order key, then
/// by their place on the object. Held in chunks of bounded size, so an insertion or a
/// removal costs a search and a short move, whatever the list's length.
class ComponentList {
  public:
    /// Where `component` sorts; its object's key must be placed.
    static std::pair<uint64_t, uint32_t> KeyOf(const Component& component);

    void Insert(Component* component);
    /// Removes it; its key must be the one it was inserted with.
    void Remove(Component* component);
    void Clear() { chunks.clear(); }
    size_t Size() const;

    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const std::vector<Component*>& chunk : chunks) {
            for (Component* c : chunk) visit(c);
        }
    }

  private:
    static constexpr size_t kChunk = 256;

    /// The first chunk whose last entry does not sort before `key`, or the last chunk.
    size_t ChunkFor(const std::pair<uint64_t, uint32_t>& key) const;

    std::vector<std::vector<Component*>> chunks;
};

}  // namespace engine
