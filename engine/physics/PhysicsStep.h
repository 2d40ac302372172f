#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class ColliderTable;
class PhysicsSync;
class SceneObject;

/// One physics step over the collider table: bodies integrate, fast ones stop
/// at what they would pass, dynamic ones are pushed out of what they overlap,
/// then overlaps are found and their callbacks delivered (see PhysicsWorld).
///
/// Only bodies, characters and colliders that moved since the last step are
/// looked at: a collider that stood still has no motion to sweep and no pose
/// to record.
class PhysicsStep {
  public:
    PhysicsStep(ColliderTable& table, PhysicsSync& sync) : table(&table), sync(&sync) {}

    void Run(float dt, Vector3 gravity);

  private:
    // Two colliders touching. Known by their handles; told in the order they
    // joined the physics (a first).
    struct Pair {
        uint64_t keyLow = 0, keyHigh = 0;
        Handle a, b;
        uint64_t joinedA = 0, joinedB = 0;
        ObjectRef aBody, bBody;
        Vector3 point;
        Vector3 normal;  // from b towards a
        bool operator<(const Pair& o) const {
            return keyLow != o.keyLow ? keyLow < o.keyLow : keyHigh < o.keyHigh;
        }
    };

    enum class EventKind { Enter, Stay, Exit, Contact };

    struct Event {
        EventKind kind;
        Pair pair;
        bool toA;
    };

    // A body's new pose for the step, written once all are known.
    struct Move {
        int body;
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
    };

    void CountTeleports();
    void Integrate(float dt, Vector3 gravity);
    void StopFastBodies();
    void PushOut();
    void FindMovers();
    void Detect();
    void RecordStepPoses();
    void Deliver();
    static void DeliverTo(SceneObject& object, EventKind kind, const void* event);

    ColliderTable* table;
    PhysicsSync* sync;

    std::vector<Pair> triggerPairs;  // sorted, touching at the last step
    std::vector<Pair> contactPairs;  // sorted
    std::vector<Event> events;

    // Lists every step fills afresh, kept so that their room is reused.
    std::vector<int> scratch;
    std::vector<Move> moves;
    std::vector<int> movers;
    std::vector<std::pair<int, int>> candidatePairs;
    std::vector<Pair> triggers, contacts;
    std::vector<const Pair*> chosen;
    std::vector<Event> delivered;
};

}  // namespace engine
