#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class World;

/// A light of the scene. The window lights the world with the first enabled directional
/// light on an active object, shining along the object's forward axis; a scene without one
/// gets the window's own sun.
class Light : public Component {
  public:
    enum class Type : int32_t { Directional = 0 };

    Type type = Type::Directional;
    Color color{1, 1, 1, 1};  // sRGB, as a material colour
    float intensity = 1;
    bool shadows = true;

    /// The light that lights `world` now, or null.
    static Light* Sun(const World& world);
    static void Register();
};

}  // namespace engine
