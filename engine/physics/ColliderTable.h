#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class Rigidbody;

/// The colliders and rigid bodies taking part in one world's physics: each
/// collider's world shape as last refreshed, the body it moves with, and the
/// grids that find colliders by place. The sync, the step and the queries work
/// on its tables directly.
///
/// Two grids: one of every collider as it was when built, rebuilt only once
/// an eighth of them left their place in it, and a small one of those that
/// did (bodies, mostly), rebuilt from them alone. So colliders that keep
/// moving cost what they are, not what the level is.
///
/// Colliders found by place come in the order of their entries, whatever the
/// grid's history, so what the step does with several at once never depends
/// on when the grid was last built.
class ColliderTable {
  public:
    struct Entry {
        // What every walk over the grids reads first, together.
        Collider* collider = nullptr;
        uint32_t stamp = 0;
        Aabb bounds;

        Rigidbody* body = nullptr;
        int node = -1;  // the sync's node for the collider's object; -1 until attached
        Shape shape;
        Aabb gridBounds;  // as filed in a grid: the bounds with room to jiggle
        Vector3 motion;   // in the step, since the last step; zero after a teleport
        Vector3 stepCenter;
        uint32_t stepTeleports = 0;
        uint32_t teleports = 0;
        bool hasStepPose = false;
        bool dirty = false;      // in the sync's dirty list
        bool touched = false;    // in `touched`: refreshed since the last step
        bool moved = false;      // in `moving`: outgrew its place in the still grid
        bool recent = false;     // in `recent`: outgrew its grid place since the last build
        bool character = false;  // in `characters`
        uint64_t joined = 0;     // when it joined the physics: the order of callbacks
    };

    /// A new entry for `collider`, its shape not read yet.
    int Add(Collider& collider);
    void Remove(int entry);
    size_t ColliderCount() const { return entries.size() - freeEntries.size(); }

    /// A new slot for `body`; Remove moves the last body into the freed slot.
    void AddBody(Rigidbody& body);
    /// Takes `body` out; the entries that moved with it lose their body and
    /// are appended to `orphans`.
    void RemoveBody(Rigidbody& body, std::vector<int>& orphans);
    /// The body `entry` moves with now; a body's entries stay in entry order.
    void SetBody(int entry, Rigidbody* body);

    /// The character colliders (Collider::characterBody, read when a collider
    /// is refreshed), each once.
    const std::vector<int>& Characters();

    /// Reads the entry's world shape anew.
    void Refresh(int entry);
    void RefreshBody(int body);

    /// Builds the grids when missing, the moving colliders' grid when more
    /// than `movedLimit` left their place since it was built, and both once an
    /// eighth of all colliders left the still grid.
    void RebuildGridIfStale(size_t movedLimit);
    /// Every entry whose bounds meet `box`, in entry order.
    void Candidates(const Aabb& box, std::vector<int>& out);
    /// Calls `visit(id)` once for every entry a ray of unit direction `dir`
    /// may meet within `reach`, which `visit` may shorten as it finds hits.
    template <class Visit>
    void ForEachRayCandidate(Vector3 origin, Vector3 dir, const float& reach, Visit&& visit);

    std::vector<Entry> entries;
    std::vector<int> freeEntries;
    /// Entries refreshed since the last step (may repeat; `touched` says which
    /// are still due). Everything else has not moved: no motion to find.
    std::vector<int> touched;
    std::vector<Rigidbody*> bodies;
    std::vector<std::vector<int>> bodyEntries;

  private:
    void RebuildGrids();
    void RebuildMovingGrid();
    /// The one walk over the grids: entries that left their place since the
    /// last build first (their cells may be stale), then those too large for
    /// cells, then `gridded(grid, visit)` feeds each grid's cells; each live
    /// entry once.
    template <class Gridded, class Visit>
    void Walk(Gridded&& gridded, Visit&& visit);

    uint64_t joinCount = 0;
    BroadPhase stillGrid;
    BroadPhase movingGrid;
    bool gridBuilt = false;
    std::vector<int> moving;  // left the still grid since it was built
    std::vector<int> recent;  // left their grid place since the last build
    uint32_t stamp = 0;
    std::vector<int> characters;
};

template <class Gridded, class Visit>
void ColliderTable::Walk(Gridded&& gridded, Visit&& visit) {
    ++stamp;
    auto once = [&](int id) {
        Entry& e = entries[id];
        if (!e.collider || e.stamp == stamp)
            return;
        e.stamp = stamp;
        visit(id);
    };
    for (int id : recent) once(id);
    for (int id : stillGrid.Large()) once(id);
    for (int id : movingGrid.Large()) once(id);
    gridded(stillGrid, once);
    gridded(movingGrid, once);
}

template <class Visit>
void ColliderTable::ForEachRayCandidate(Vector3 origin, Vector3 dir, const float& reach,
                                        Visit&& visit) {
    Walk([&](const BroadPhase& grid, auto& once) { grid.Ray(origin, dir, reach, once); }, visit);
}

}  // namespace engine
