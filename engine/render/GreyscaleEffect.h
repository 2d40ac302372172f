#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A screen effect of the main camera (the object tagged "MainCamera"): while
/// enabled it greys the final image, whichever camera draws.
class GreyscaleEffect : public Component {
  public:
    float amount = 1;

    static void Register();
};

}  // namespace engine
