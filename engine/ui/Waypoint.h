#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A marker the window draws over the world on `target`: at the point above it while it
/// is on the screen, else held at the screen's edge with an arrow towards it; either way
/// with its distance from `from`. The game moves `target` as the task changes; without
/// one (or with a target that is gone or inactive) nothing is drawn. A live minimap shows
/// the target too.
class Waypoint : public Component {
  public:
    ObjectRef target;
    /// Whose distance is shown (the player); absent: the drawing camera's.
    ObjectRef from;
    /// Metres above the target's origin the marker sits.
    float height = 2.5f;
    Color color{1, 0.78f, 0.15f, 1};

    /// A live target to show.
    bool HasTarget() const;
    /// Where the marker points, in world space (the target raised by `height`).
    Vector3 TargetPoint() const;
    /// Metres from `from` to the target on the ground plane; -1 without both.
    float GroundDistance() const;

    /// Registers "Waypoint" (fields "target", "from", "height", "color").
    static void Register();
};

}  // namespace engine
