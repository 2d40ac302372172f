#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

/// A uniform grid over the colliders' bounds, rebuilt whole when asked. Items
/// much larger than a cell (floors, long walls) go to a list every query
/// visits, so the grid stays fine-grained for the many small ones.
class BroadPhase {
  public:
    struct Item {
        int id;
        Aabb bounds;
    };

    void Build(const std::vector<Item>& items);
    bool Empty() const { return large.empty() && cellItems.empty(); }

    /// Items too large for the grid.
    const std::vector<int>& Large() const { return large; }

    /// Calls visit(id) for every gridded item whose cells meet `box` (an item
    /// can come more than once).
    template <class Visit>
    void Query(const Aabb& box, Visit&& visit) const;

    /// Calls visit(id) for gridded items in the cells the ray crosses, nearest
    /// cell first, stopping once `limit` (kept by the caller: the nearest hit so
    /// far) is no further than the end of the cell just visited. `direction` is
    /// a unit vector. An item can come more than once.
    template <class Visit>
    void Ray(Vector3 origin, Vector3 direction, const float& limit, Visit&& visit) const;

  private:
    int CellIndex(int x, int y, int z) const { return (z * dims[1] + y) * dims[0] + x; }
    int Clamp(float v, int axis) const {
        int i = static_cast<int>(std::floor(v));
        return i < 0 ? 0 : i >= dims[axis] ? dims[axis] - 1 : i;
    }

    Vector3 origin;
    float cell = 1;
    float inverseCell = 1;
    std::array<int, 3> dims{0, 0, 0};
    Aabb gridBounds;
    std::vector<uint32_t> cellStart;  // cells + 1 offsets into cellItems
    std::vector<int> cellItems;
    std::vector<int> large;
};

template <class Visit>
void BroadPhase::Query(const Aabb& box, Visit&& visit) const {
    if (cellItems.empty() || !box.Overlaps(gridBounds))
        return;
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        float mn = a == 0 ? box.min.x : a == 1 ? box.min.y : box.min.z;
        float mx = a == 0 ? box.max.x : a == 1 ? box.max.y : box.max.z;
        float o = a == 0 ? origin.x : a == 1 ? origin.y : origin.z;
        lo[a] = Clamp((mn - o) * inverseCell, a);
        hi[a] = Clamp((mx - o) * inverseCell, a);
    }
    for (int z = lo[2]; z <= hi[2]; ++z) {
        for (int y = lo[1]; y <= hi[1]; ++y) {
            for (int x = lo[0]; x <= hi[0]; ++x) {
                int c = CellIndex(x, y, z);
                for (uint32_t i = cellStart[c]; i < cellStart[c + 1]; ++i) visit(cellItems[i]);
            }
        }
    }
}

template <class Visit>
void BroadPhase::Ray(Vector3 o, Vector3 d, const float& limit, Visit&& visit) const {
    if (cellItems.empty())
        return;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float p[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    float mn[3] = {gridBounds.min.x, gridBounds.min.y, gridBounds.min.z};
    float mx[3] = {gridBounds.max.x, gridBounds.max.y, gridBounds.max.z};
    // Clip the ray to the grid.
    float tEnter = 0, tLeave = limit;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(dir[a]) < 1e-12f) {
            if (p[a] < mn[a] || p[a] > mx[a])
                return;
            continue;
        }
        float t1 = (mn[a] - p[a]) / dir[a], t2 = (mx[a] - p[a]) / dir[a];
        if (t1 > t2)
            std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tLeave = std::min(tLeave, t2);
    }
    if (tEnter > tLeave)
        return;
    float g[3] = {origin.x, origin.y, origin.z};
    int c[3], step[3];
    float tNext[3], tDelta[3];
    for (int a = 0; a < 3; ++a) {
        float at = (p[a] + dir[a] * tEnter - g[a]) * inverseCell;
        c[a] = Clamp(at, a);
        if (dir[a] > 1e-12f) {
            step[a] = 1;
            tNext[a] = (g[a] + (c[a] + 1) * cell - p[a]) / dir[a];
            tDelta[a] = cell / dir[a];
        } else if (dir[a] < -1e-12f) {
            step[a] = -1;
            tNext[a] = (g[a] + c[a] * cell - p[a]) / dir[a];
            tDelta[a] = -cell / dir[a];
        } else {
            step[a] = 0;
            tNext[a] = kInf;
            tDelta[a] = kInf;
        }
    }
    for (;;) {
        int index = CellIndex(c[0], c[1], c[2]);
        for (uint32_t i = cellStart[index]; i < cellStart[index + 1]; ++i) visit(cellItems[i]);
        int a = tNext[0] < tNext[1] ? (tNext[0] < tNext[2] ? 0 : 2) : (tNext[1] < tNext[2] ? 1 : 2);
        float cellEnd = tNext[a];
        if (limit <= cellEnd || cellEnd > tLeave)
            return;
        c[a] += step[a];
        if (c[a] < 0 || c[a] >= dims[a])
            return;
        tNext[a] += tDelta[a];
    }
}

}  // namespace engine
