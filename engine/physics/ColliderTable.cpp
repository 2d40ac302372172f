#include "engine/physics/ColliderTable.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Bodies are filed in the grid with this much room, so one resting or
// rolling slowly does not leave its place every step.
constexpr float kBodyRoom = 0.1f;

bool Contains(const Aabb& outer, const Aabb& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

}  // namespace

int ColliderTable::Add(Collider& collider) {
    int index;
    if (freeEntries.empty()) {
        index = static_cast<int>(entries.size());
        entries.emplace_back();
    } else {
        index = freeEntries.back();
        freeEntries.pop_back();
        entries[index] = Entry{};
    }
    entries[index].collider = &collider;
    entries[index].joined = ++joinCount;
    return index;
}

void ColliderTable::Remove(int index) {
    SetBody(index, nullptr);
    entries[index] = Entry{};
    freeEntries.push_back(index);
}

void ColliderTable::AddBody(Rigidbody& body) {
    body.pending.value.slot = static_cast<int>(bodies.size());
    bodies.push_back(&body);
    bodyEntries.emplace_back();
}

void ColliderTable::RemoveBody(Rigidbody& body, std::vector<int>& orphans) {
    const int index = body.pending.value.slot;
    for (int e : bodyEntries[index]) {
        entries[e].body = nullptr;
        orphans.push_back(e);
    }
    bodies[index] = bodies.back();
    bodies[index]->pending.value.slot = index;
    bodies.pop_back();
    bodyEntries[index] = std::move(bodyEntries.back());
    bodyEntries.pop_back();
    body.pending.value.slot = -1;
}

void ColliderTable::SetBody(int index, Rigidbody* body) {
    Entry& e = entries[index];
    if (e.body == body)
        return;
    if (e.body) {
        std::vector<int>& list = bodyEntries[e.body->pending.value.slot];
        list.erase(std::lower_bound(list.begin(), list.end(), index));
    }
    e.body = body;
    if (body) {
        std::vector<int>& list = bodyEntries[body->pending.value.slot];
        list.insert(std::lower_bound(list.begin(), list.end(), index), index);
    }
}

void ColliderTable::Refresh(int index) {
    Entry& e = entries[index];
    e.shape = e.collider->WorldShape();
    e.bounds = e.shape.Bounds();
    if (!e.touched) {
        e.touched = true;
        touched.push_back(index);
    }
    if (e.collider->characterBody && !e.character) {
        e.character = true;
        characters.push_back(index);
    }
    if (gridBuilt && !e.recent && !Contains(e.gridBounds, e.bounds)) {
        e.recent = true;
        recent.push_back(index);
        if (!e.moved) {
            e.moved = true;
            moving.push_back(index);
        }
    }
}

void ColliderTable::RefreshBody(int body) {
    for (int index : bodyEntries[body]) Refresh(index);
}

const std::vector<int>& ColliderTable::Characters() {
    // Left behind by a collider gone or no longer a character's; a slot
    // taken again can come twice.
    std::erase_if(characters, [&](int index) {
        Entry& e = entries[index];
        if (e.character && e.collider && !e.collider->characterBody)
            e.character = false;
        return !e.character;
    });
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

void ColliderTable::RebuildGrids() {
    std::vector<BroadPhase::Item> items;
    items.reserve(entries.size());
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        Entry& e = entries[i];
        e.moved = false;
        e.recent = false;
        if (!e.collider)
            continue;
        e.gridBounds = e.body ? e.bounds.Expanded(kBodyRoom) : e.bounds;
        items.push_back({i, e.gridBounds});
    }
    stillGrid.Build(items);
    movingGrid.Build({});
    moving.clear();
    recent.clear();
    gridBuilt = true;
}

void ColliderTable::RebuildMovingGrid() {
    // A slot freed and taken again can be listed twice, or by a collider
    // still in its place.
    std::sort(moving.begin(), moving.end());
    moving.erase(std::unique(moving.begin(), moving.end()), moving.end());
    std::erase_if(moving, [&](int i) { return !entries[i].collider || !entries[i].moved; });
    std::vector<BroadPhase::Item> items;
    items.reserve(moving.size());
    for (int i : moving) {
        Entry& e = entries[i];
        e.recent = false;
        e.gridBounds = e.body ? e.bounds.Expanded(kBodyRoom) : e.bounds;
        items.push_back({i, e.gridBounds});
    }
    for (int i : recent) entries[i].recent = false;
    movingGrid.Build(items);
    recent.clear();
}

void ColliderTable::RebuildGridIfStale(size_t movedLimit) {
    if (!gridBuilt || moving.size() > std::max(movedLimit, ColliderCount() / 8)) {
        RebuildGrids();
    } else if (recent.size() > movedLimit) {
        RebuildMovingGrid();
    }
}

void ColliderTable::Candidates(const Aabb& box, std::vector<int>& out) {
    out.clear();
    Walk([&](const BroadPhase& grid, auto& once) { grid.Query(box, once); },
         [&](int id) {
             if (entries[id].bounds.Overlaps(box))
                 out.push_back(id);
         });
    std::sort(out.begin(), out.end());
}

}  // namespace engine
