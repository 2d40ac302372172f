#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A short decaying shake of the drawing camera, started each time the component
/// becomes live (an explosion's copy is switched on) while particles are wanted. It
/// never moves a transform: the renderer adds Offset() to the eye, so aim and game
/// results stay as they are. Strength falls off linearly to nothing at `range` metres
/// from the drawing camera; time is game time.
class CameraShake : public Component {
  public:
    float amplitude = 0.3f;  // metres at the source
    float duration = 0.5f;   // seconds
    float frequency = 18;    // shakes per second
    float range = 60;        // metres

    /// The sum of every running shake now, for the eye of the drawing camera.
    static Vector3 Offset();
    /// Shakes still running.
    static size_t Running();
    static void ResetForTests();

    void OnEnabled() override;
    static void Register();
};

}  // namespace engine
