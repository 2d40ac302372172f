#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

/// A loading circle that fills once every `time` seconds of game time. Its start also puts
/// the time scale back to 1, which is what the invisible "TimeReset" copy is used for.
class SpinnerScript : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> circularSilder;
    float time = 0;  // seconds per turn, above 0

    void Start() override;
    void Update() override;

    static void Register();

  private:
    bool reportedBadTime = false;
};
