#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A bar drawn in the world at its object (health bars over characters): it faces the camera,
/// its back is `size` wide and tall in world units, and its fill covers `fill` of it from the
/// left. Game code writes the fill; a disabled bar, or one on an inactive object, draws nothing.
class WorldBar : public Component {
  public:
    /// 0 (empty) to 1 (full); values outside draw as the nearest end.
    float fill = 1;
    /// From the object's position, in world units.
    Vector3 offset;
    /// Width and height in world units.
    Vector3 size{1, 0.12f, 0};
    Color backColor{0.1f, 0.1f, 0.1f, 0.8f};
    Color fillColor{0.85f, 0.15f, 0.1f, 1};

    /// Registers "WorldBar" (fields "fill", "offset", "size", "backColor", "fillColor").
    static void Register();
};

}  // namespace engine
