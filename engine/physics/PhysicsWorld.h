#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;
class World;

/// The physics of one World: the live colliders and rigid bodies, stepped at
/// frame step 3 once per fixed step of game time.
///
/// A step: bodies integrate (gravity, forces, drag, freezes; kinematic bodies
/// take their MovePosition/MoveRotation), dynamic bodies are pushed out of
/// what they hit (and stopped at the first solid a fast one would pass), then
/// overlaps are found and their callbacks delivered after the step:
/// - trigger enter / stay / exit for a trigger and another collider when
///   either side has a rigid body (kinematic included) or is a character's;
///   stay comes from the step after enter; exit also comes when the other
///   side was disabled or deactivated, not when it was destroyed;
/// - contact enter when two solid colliders start touching and either has a
///   dynamic (not kinematic) body, with the first contact point and the
///   normal pointing towards the receiver; touching again after parting is a
///   new contact.
/// A collider that moved since the last step (by velocity, MovePosition or a
/// behaviour setting its transform) is swept along the way, so a fast mover
/// does not pass a thin trigger unseen; a teleport is not swept.
///
/// Callbacks go to every live component overriding them on the collider's
/// object and, when the body sits on an ancestor, on the body's object too.
///
/// Ray casts see the transforms as they are at the call.
class PhysicsWorld {
  public:
    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The physics of `world`, made and installed (World::SetPhysicsStep) on
    /// the first call. The world keeps it until the world goes.
    static PhysicsWorld& Install(World& world);
    /// The physics installed in `world`, or null.
    static PhysicsWorld* Find(const World& world);

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    /// One physics step of `fixedStep` seconds (the frame calls it).
    void Step(double fixedStep);
    /// Steps run so far.
    long StepCount() const { return steps; }

    Vector3 Gravity() const { return gravity; }
    void SetGravity(Vector3 value) { gravity = value; }

    /// The nearest enabled collider on a layer in `layerMask` that the ray from
    /// `origin` along `direction` enters within `maxDistance`; triggers only
    /// with options.includeTriggers. A ray that starts inside a collider does
    /// not hit that collider.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, const RaycastOptions& options = {});
    /// Every such hit, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       uint32_t layerMask, const RaycastOptions& options = {});

    /// Colliders taking part now (tests, diagnostics).
    size_t ColliderCount() const { return entries.size() - freeEntries.size(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    struct Entry {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        int node = -1;
        Shape shape;
        Aabb bounds;
        Aabb gridBounds;  // as filed in the grid: the bounds with room to jiggle
        Vector3 motion;   // since the last step; zero after a teleport
        Vector3 stepCenter;
        uint32_t stepTeleports = 0;
        uint32_t teleports = 0;
        bool hasStepPose = false;
        bool fresh = true;
        bool dirty = false;
        bool moved = false;  // in movedSinceGrid: outgrew its grid bounds
        uint32_t stamp = 0;
        uint64_t joined = 0;  // when it joined the physics: the order of callbacks
    };

    // An object's local pose as last seen.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    // One object on the way from a collider to its root, with its parent and
    // local pose when last seen: a change shows the colliders below it moved.
    // Kept small, as every query looks at every node.
    struct Node {
        Handle object;
        const SceneObject* parent = nullptr;
        int parentNode = -1;
        Pose pose;
        uint32_t teleports = 0;    // its own, when last seen
        uint32_t teleportSum = 0;  // with its ancestors', at the last step
    };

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

    // A body's new pose for the step, written once all are known.
    struct Move {
        int body;
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
    };

    explicit PhysicsWorld(World& world);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ShapeChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AdoptLive();

    static Pose PoseOf(const Transform& transform);
    static bool SamePose(const Pose& a, const Pose& b);
    void MarkDirty(int entry);
    /// Catches up with the scene, teleport counts included.
    void Sync();
    uint64_t seenChangeCount = ~uint64_t{0};
    void DetectChanges();
    void RebuildStructure();
    void RecomputeDirty();
    void Refresh(int entry);
    void RefreshBody(int body);
    void RebuildGrid();
    void PrepareQuery();
    void RebuildGridIfStale(size_t movedLimit);
    void Candidates(const Aabb& box, std::vector<int>& out);
    bool Accepts(const Entry& entry, uint32_t layerMask, const RaycastOptions& options) const;
    /// Calls `test(id, entry)` once for every accepted collider a ray of unit direction `dir`
    /// may meet within `reach`, which `test` may shorten as it finds nearer hits.
    template <class Test>
    void ForEachRayCandidate(Vector3 origin, Vector3 dir, const float& reach, uint32_t layerMask,
                             const RaycastOptions& options, Test test);

    void CountTeleports();
    void Integrate(float dt);
    void StopFastBodies();
    void PushOut();
    void Detect();
    void RecordStepPoses();
    void Deliver();
    void DeliverTo(SceneObject& object, EventKind kind, const void* event);

    World* world;
    long steps = 0;
    Vector3 gravity = kDefaultGravity;

    std::vector<Entry> entries;
    std::vector<int> freeEntries;
    std::vector<int> dirtyEntries;
    std::vector<Rigidbody*> bodies;
    std::vector<std::vector<int>> bodyEntries;
    std::vector<int> bodyDepth;  // ancestors of the body's object
    bool nestedBodies = false;   // a body's object under another body's
    std::vector<Node> nodes;     // parents before their children
    std::vector<uint8_t> nodeChanged;
    std::vector<std::vector<int>> nodeEntries;
    bool structureDirty = false;
    uint64_t joinCount = 0;

    BroadPhase grid;
    bool gridBuilt = false;
    std::vector<int> movedSinceGrid;
    uint32_t stamp = 0;

    std::vector<Pair> triggerPairs;  // sorted, touching at the last step
    std::vector<Pair> contactPairs;  // sorted
    struct Event {
        EventKind kind;
        Pair pair;
        bool toA;
    };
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
