#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A camera: the enabled camera of highest depth on an active object draws;
/// it draws the layers set in `cullingMask`.
class Camera : public Component {
  public:
    float depth = 0;
    int32_t cullingMask = -1;  // every layer
    float fieldOfView = 60;

    /// The camera that draws now, or null.
    static Camera* Active();
    static void Register();
};

}  // namespace engine
