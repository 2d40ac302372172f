#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/NotCopied.h"

namespace engine {

/// How AddForce changes a body: Force and Acceleration act over the next
/// physics step (Force divided by the mass); Impulse (divided by the mass)
/// and VelocityChange change the velocity at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Makes its object move under physics: the colliders on the object and on
/// its children (up to a child with its own body) move with it. A kinematic
/// body is moved only by MovePosition/MoveRotation or its transform; it is
/// never pushed, but it pushes dynamic bodies and counts as a body for
/// trigger and contact callbacks. Freezes are per world axis.
///
/// Registered as "Rigidbody" with the fields `isKinematic`, `useGravity`,
/// `velocity`, `angularVelocity`, `mass`, `drag`, `angularDrag` and
/// `freezePositionX/Y/Z`, `freezeRotationX/Y/Z`.
class Rigidbody : public Component {
  public:
    bool isKinematic = false;
    bool useGravity = true;
    /// Metres per second, world axes.
    Vector3 velocity;
    /// Radians per second about the world axes.
    Vector3 angularVelocity;
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    ~Rigidbody() override;

    float Mass() const { return mass; }
    /// Above 0; a bad value is an engine error and is not taken.
    void SetMass(float value);
    /// Velocity loss per second: v is divided by (1 + drag * step) each step.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` at the next physics step, swept on the way
    /// (kinematic bodies are moved this way; a dynamic body is put there too).
    void MovePosition(Vector3 position);
    /// Turns the body to `rotation` at the next physics step.
    void MoveRotation(Quaternion rotation);

    void OnEnabled() override;
    void OnDisabled() override;

    static void Register();

  private:
    friend class PhysicsWorld;
    friend class ColliderTable;
    friend class PhysicsSync;
    friend class PhysicsStep;

    struct Pending {
        Vector3 acceleration;  // from Force and Acceleration, for the next step
        std::optional<Vector3> position;
        std::optional<Quaternion> rotation;
        int slot = -1;  // in the physics world's body list; -1 while not taking part
    };

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    NotCopied<Pending> pending;
};

}  // namespace engine
