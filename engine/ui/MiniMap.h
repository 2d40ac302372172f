#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// A map of the ground around `centre` that the window draws in `rect` (on the 1280x720
/// reference), turned so that the way `heading` faces is up: `centre` as an arrow in the
/// middle, every live MapMarker within `range` metres, and the target of every live
/// Waypoint (held at the map's edge when farther).
class MiniMap : public Component {
  public:
    UiRect rect{{110, 610, 0}, {180, 180, 0}};
    /// The player; absent: nothing is drawn.
    ObjectRef centre;
    /// Whose yaw is up on the map (the player's camera); absent: `centre`'s.
    ObjectRef heading;
    /// Metres from the centre to the map's edge.
    float range = 60;
    Color backColor{0.05f, 0.07f, 0.05f, 0.6f};
    Color playerColor{1, 1, 1, 1};

    /// Registers "MiniMap" (fields "rect", "centre", "heading", "range", "backColor",
    /// "playerColor").
    static void Register();
};

}  // namespace engine
