#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A screen effect of the main camera (the object tagged "MainCamera"): while
/// enabled it darkens the edges and splits the colours, whichever camera draws.
class VignetteAndChromaticAberration : public Component {
  public:
    float intensity = 0.4f;
    float chromaticAberration = 1;

    static void Register();
};

}  // namespace engine
