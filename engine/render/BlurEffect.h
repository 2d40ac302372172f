#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A screen effect of the main camera (the object tagged "MainCamera"): while
/// enabled it blurs the final image, whichever camera draws.
class BlurEffect : public Component {
  public:
    float radius = 3;

    static void Register();
};

}  // namespace engine
