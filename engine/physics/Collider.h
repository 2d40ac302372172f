#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/NotCopied.h"
#include "engine/physics/Shape.h"

namespace engine {

/// The base of the sphere, box and capsule colliders. A collider takes part
/// in physics while it is live (enabled, on an object active in hierarchy);
/// its shape follows its object's world position, rotation and lossy scale.
///
/// Registered as "Collider" with the fields `isTrigger`, `characterBody` and
/// `center` (the shape's offset in the object's own space).
class Collider : public Component {
  public:
    /// Triggers report overlaps (trigger enter/stay/exit) and never push or
    /// block; ray casts skip them unless asked to include them.
    bool isTrigger = false;
    /// This collider is a character's (set by the character kit): it gets
    /// trigger callbacks without a rigid body.
    bool characterBody = false;

    ~Collider() override;

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);

    /// The shape as placed in the world now.
    virtual Shape WorldShape() const = 0;

    void OnEnabled() override;
    void OnDisabled() override;

    static void Register();

  protected:
    Collider() = default;
    Collider(const Collider&) = default;

    /// Tells the physics world that the shape changed (a setter ran).
    void ShapeChanged();
    Vector3 WorldCenter() const;

  private:
    friend class PhysicsWorld;

    struct Slot {
        int index = -1;  // in the physics world's table; -1 while not taking part
    };

    Vector3 center;
    NotCopied<Slot> slot;
};

}  // namespace engine
