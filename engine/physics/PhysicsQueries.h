#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/Raycast.h"

namespace engine {

class PhysicsSync;

/// Ray casts against the collider table, seeing the transforms as they are at
/// the call: each query first catches the sync up with what moved since.
/// Hits at the same distance come in the order of their colliders' entries.
class PhysicsQueries {
  public:
    PhysicsQueries(ColliderTable& table, PhysicsSync& sync) : table(&table), sync(&sync) {}

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, const RaycastOptions& options);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       uint32_t layerMask, const RaycastOptions& options);

  private:
    void Prepare();
    static bool Accepts(const ColliderTable::Entry& entry, uint32_t layerMask,
                        const RaycastOptions& options);

    ColliderTable* table;
    PhysicsSync* sync;
    std::vector<std::pair<int, RaycastHit>> found;  // room reused by RaycastAll
};

}  // namespace engine
