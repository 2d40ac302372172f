#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere about the collider's center. Its world radius is the radius times
/// the largest axis of the object's lossy scale.
///
/// Registered as "SphereCollider": the Collider fields and `radius`.
class SphereCollider : public Collider {
  public:
    float Radius() const { return radius; }
    /// At least 0; a bad value is an engine error and is not taken.
    void SetRadius(float value);

    Shape WorldShape() const override;

    static void Register();

  private:
    float radius = 0.5f;
};

}  // namespace engine
