#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

/// What the autopilot should do this frame, as the game sees its state.
struct AutopilotGoal {
    enum class Kind {
        Wait,   // nothing to do (a fade, a cut-scene, a dialog)
        Press,  // click the button on `target`
        Shoot,  // aim at `point` (on `target`) and fire
        Reach,  // walk to `point`
    };
    Kind kind = Kind::Wait;
    engine::SceneObject* target = nullptr;  // valid for this frame only
    engine::Vector3 point;
};

/// How the game played by the autopilot stands.
enum class AutopilotOutcome { Playing, Won, Lost };
