#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

/// A radial fill that grows from empty to full over `time` seconds of game time (a native
/// ad's countdown ring). A `time` of 0 or less fills it at once.
class Healthbar_NativeAd : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> circularSilder;
    float time = 0;

    void Start() override;
    void Update() override;

    static void Register();
};
