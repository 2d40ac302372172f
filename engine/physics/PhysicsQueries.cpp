#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSync.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {
namespace {

// Colliders that left their place in the grids are checked one by one by
// every query; past this many the moving colliders' grid is rebuilt first.
constexpr size_t kMovedBeforeRebuild = 32;

// The unit direction of a ray; false for a ray that cannot be cast.
bool RayDirection(Vector3 direction, float maxDistance, Vector3& dir) {
    const float length = direction.Magnitude();
    if (!(length > 1e-8f) || !(maxDistance >= 0))
        return false;
    dir = direction / length;
    return true;
}

// Whether the ray may meet the entry's shape within `reach`: the slab test on
// its bounds,
// with a little room so that rounding never hides a shape the exact test would
// hit. Most colliders along the way are told apart here, before their
// collider and object are looked at. Terrains keep their own ray walk and
// are always asked.
bool MayMeet(const ColliderTable::Entry& e, Vector3 origin, Vector3 dir, float reach) {
    if (e.shape.kind == Shape::Kind::Terrain)
        return true;
    const Aabb& box = e.bounds;
    constexpr float kRoom = 1e-3f;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {box.min.x - kRoom, box.min.y - kRoom, box.min.z - kRoom};
    const float hi[3] = {box.max.x + kRoom, box.max.y + kRoom, box.max.z + kRoom};
    float enter = 0, leave = reach + kRoom;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a])
                return false;
            continue;
        }
        float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave)
            return false;
    }
    return true;
}

}  // namespace

void PhysicsQueries::Prepare() {
    sync->Sync();
    table->RebuildGridIfStale(kMovedBeforeRebuild);
}

bool PhysicsQueries::Accepts(const ColliderTable::Entry& e, uint32_t layerMask,
                             const RaycastOptions& options) {
    const Collider& c = *e.collider;
    if (c.isTrigger && !options.includeTriggers)
        return false;
    const SceneObject* object = c.Object();
    int layer = object->Layer();
    if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u))
        return false;
    for (const SceneObject* ignored : options.ignore) {
        if (ignored && (object == ignored || object->IsDescendantOf(*ignored)))
            return false;
    }
    return true;
}

bool PhysicsQueries::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                             uint32_t layerMask, RaycastHit& hit, const RaycastOptions& options) {
    Vector3 dir;
    if (!RayDirection(direction, maxDistance, dir))
        return false;
    Prepare();
    float best = maxDistance;
    int nearestId = -1;
    RayShapeHit nearest;
    // The walk stops at cells beyond the nearest hit so far.
    table->ForEachRayCandidate(origin, dir, best, [&](int id) {
        const ColliderTable::Entry& e = table->entries[id];
        if (!MayMeet(e, origin, dir, best) || !Accepts(e, layerMask, options))
            return;
        RayShapeHit h;
        if (!RayShape(e.shape, origin, dir, best, h))
            return;
        if (nearestId >= 0 && h.distance == best && id > nearestId)
            return;  // as near as the one found: the earlier entry keeps it
        best = h.distance;
        nearest = h;
        nearestId = id;
    });
    if (nearestId < 0)
        return false;
    hit.distance = nearest.distance;
    hit.normal = nearest.normal;
    hit.point = origin + dir * nearest.distance;
    hit.collider = table->entries[nearestId].collider;
    hit.object = ObjectRef(hit.collider->Object());
    return true;
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(Vector3 origin, Vector3 direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   const RaycastOptions& options) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!RayDirection(direction, maxDistance, dir))
        return hits;
    Prepare();
    found.clear();
    table->ForEachRayCandidate(origin, dir, maxDistance, [&](int id) {
        const ColliderTable::Entry& e = table->entries[id];
        if (!MayMeet(e, origin, dir, maxDistance) || !Accepts(e, layerMask, options))
            return;
        RayShapeHit h;
        if (RayShape(e.shape, origin, dir, maxDistance, h)) {
            found.push_back({id,
                             {origin + dir * h.distance, h.normal, h.distance, e.collider,
                              ObjectRef(e.collider->Object())}});
        }
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first < b.first;
    });
    hits.reserve(found.size());
    for (auto& [id, hit] : found) hits.push_back(std::move(hit));
    found.clear();
    return hits;
}

}  // namespace engine
