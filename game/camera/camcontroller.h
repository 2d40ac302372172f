#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// The intro camera walk of the first level: the intro camera follows each of `camposition`
/// for one frame, then the player camera takes over and the game stops (time scale 0) with
/// the Play control shown, waiting for the player.
class camcontroller : public engine::Behaviour {
  public:
    engine::ObjectRef Maincam;
    engine::ObjectRef introcam;  // carries the smooth-follow camera
    engine::ObjectRef campoint;
    std::vector<engine::ObjectRef> camposition;
    int32_t num = 0;
    int32_t currentLevel = 0;

    void Start() override;

    /// One step of the walk: the next point, or the end of the walk.
    void swichposition();
    /// The intro camera back on, following `campoint`.
    void lastcam();

    static void Register();
};
