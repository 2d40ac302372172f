#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule about the collider's center along one of the object's axes
/// (0 = x, 1 = y, 2 = z). `height` is the whole length, ends included; a
/// height below twice the radius gives a sphere. In the world the height
/// scales with that axis of the lossy scale, the radius with the larger of
/// the other two.
///
/// Registered as "CapsuleCollider": the Collider fields, `radius`, `height`
/// and `direction`.
class CapsuleCollider : public Collider {
  public:
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    int32_t Direction() const { return direction; }
    /// 0, 1 or 2; anything else is an engine error and is not taken.
    void SetDirection(int32_t value);

    Shape WorldShape() const override;

    static void Register();

  private:
    float radius = 0.5f;
    float height = 2;
    int32_t direction = 1;
};

}  // namespace engine
