#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

/// A dot a MiniMap shows at its object's place while the marker is live (enabled, on an
/// active object). The game switches it (an enemy's shows only once he knows of the player,
/// and goes with his death).
class MapMarker : public Component {
  public:
    Color color{0.95f, 0.2f, 0.15f, 1};
    /// The dot's width in reference pixels.
    float size = 9;

    /// Registers "MapMarker" (fields "color", "size").
    static void Register();
};

}  // namespace engine
