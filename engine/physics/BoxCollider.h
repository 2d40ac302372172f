#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box about the collider's center, turned with the object; its world size
/// is the size times the object's lossy scale, axis by axis.
///
/// Registered as "BoxCollider": the Collider fields and `size`.
class BoxCollider : public Collider {
  public:
    Vector3 Size() const { return size; }
    /// Each axis at least 0; a bad value is an engine error and is not taken.
    void SetSize(Vector3 value);

    Shape WorldShape() const override;

    static void Register();

  private:
    Vector3 size = Vector3::One();
};

}  // namespace engine
