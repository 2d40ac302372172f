#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsStep.h"
#include "engine/physics/PhysicsSync.h"
#include "engine/physics/Raycast.h"

namespace engine {

class Collider;
class Rigidbody;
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
///
/// Colliders that stand still cost a step or a query nothing: the transforms
/// tell the physics what moved (PhysicsSync), and only that is looked at.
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
    /// not hit that collider. Of hits at exactly the same distance, the
    /// collider with the earlier entry in the table wins.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, const RaycastOptions& options = {});
    /// Every such hit, nearest first (equal distances in entry order).
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       uint32_t layerMask, const RaycastOptions& options = {});

    /// Colliders taking part now (tests, diagnostics).
    size_t ColliderCount() const { return table.ColliderCount(); }
    /// Objects watched for moves: those colliders sit on and their ancestors
    /// (tests, diagnostics).
    size_t WatchedCount() const { return sync.NodeCount(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    explicit PhysicsWorld(World& world);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ShapeChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AdoptLive();

    World* world;
    long steps = 0;
    Vector3 gravity = kDefaultGravity;
    ColliderTable table;
    PhysicsSync sync{table};
    PhysicsStep stepper{table, sync};
    PhysicsQueries queries{table, sync};
};

}  // namespace engine
