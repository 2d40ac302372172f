#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class ColliderTable;
class Rigidbody;
class SceneObject;

/// Keeps the collider table up with the scene through a change list. It
/// watches the transform of every object a collider sits on and of their
/// ancestors (a node each); a watched transform that changes puts its node on
/// the list, and the next sync refreshes the colliders at and below the nodes
/// that really changed (local pose, parent or teleport count). So a sync costs
/// what moved, never what stood still.
///
/// New colliders and bodies are attached at the next sync too, so that a
/// scene being built settles before it is read.
class PhysicsSync final : public Transform::Watcher {
  public:
    explicit PhysicsSync(ColliderTable& table);
    PhysicsSync(const PhysicsSync&) = delete;
    PhysicsSync& operator=(const PhysicsSync&) = delete;
    /// Stops watching every object still there.
    ~PhysicsSync();

    /// Enters the collider in the table; it is attached at the next sync.
    int AddCollider(Collider& collider);
    void RemoveCollider(int entry);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void ShapeChanged(int entry) { MarkDirty(entry); }

    /// Catches up with the scene: structure, moves, teleport counts.
    void Sync();
    /// The teleports of an attached collider's object and its ancestors, as
    /// last seen: a change between steps means the collider jumped.
    uint32_t TeleportsOf(int entry) const;

    /// Whether a body sits under another body's object, and how deep each
    /// body's object is (bodies move parents first).
    bool NestedBodies() const { return nestedBodies; }
    const std::vector<int>& BodyDepth() const { return bodyDepth; }

    /// Watched objects (tests, diagnostics).
    size_t NodeCount() const { return nodes.size() - freeNodes.size(); }

    void TransformChanged(Transform& transform) override;

  private:
    // An object's local pose as last seen.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    // A watched object: on the way from a collider to its root.
    struct Node {
        Handle object;
        const SceneObject* parent = nullptr;  // as last seen
        int parentNode = -1;
        int childSlot = -1;  // where it sits in its parent node's children
        std::vector<int> children;
        std::vector<int> entries;
        Pose pose;
        uint32_t teleports = 0;  // its own, when last seen
        int uses = 0;            // entries on it and child nodes under it
        bool live = false;
        bool queued = false;  // in `changed`
    };

    static Pose PoseOf(const Transform& transform);
    static bool SamePose(const Pose& a, const Pose& b);
    void MarkDirty(int entry);
    void MarkSubtree(int node);
    void Attach(int entry);
    int NodeFor(SceneObject& object);
    void Link(int node, int parentNode);
    void Unlink(int node);
    void Release(int node);
    void Examine(int node);
    void Reparent(int node, SceneObject* parent);
    void FindBodies(int node);
    static Rigidbody* BodyAt(const SceneObject& object);
    static Rigidbody* BodyAbove(const SceneObject& object);
    void RecountBodyDepths();

    ColliderTable* table;
    std::vector<Node> nodes;
    std::vector<int> freeNodes;
    std::vector<int> changed;       // nodes whose transform changed
    std::vector<int> pending;       // entries waiting to be attached
    std::vector<int> dirtyEntries;  // entries whose shape must be read anew
    std::vector<Handle> newBodies;
    std::vector<int> orphans;  // entries whose body left
    std::vector<int> walk;     // nodes still to visit in a walk down
    bool bodiesChanged = false;
    bool nestedBodies = false;
    std::vector<int> bodyDepth;
};

}  // namespace engine
