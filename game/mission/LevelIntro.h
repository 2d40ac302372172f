#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/camera/CamDummyDelay.h"

namespace engine {
class Camera;
}  // namespace engine

class SmoothFollowCamera;

/// A level's camera fly-through over a chain of camera points; when it ends it
/// starts the objectives and tells the mission controller that play can start.
class LevelIntro : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> MainCam;  // optional
    int32_t Before = -1;                  // culling mask after the fly-through
    int32_t After = -1;                   // culling mask during it
    engine::ObjectRef Cam;                // the intro camera, carrying the smooth-follow script
    engine::Ref<SmoothFollowCamera> CamScript;
    std::vector<engine::ObjectRef> ToEnable;
    std::vector<CamDummyDelay> CamDummies;  // at least one
    bool DontRotate = false;
    float delay = 0;    // length of the fly-through
    int32_t index = 0;  // next camera point to switch to
    float Cdelay = 0;   // running total of scheduled switch times; never reset

    void OnEnabled() override;
    void Start() override;
    void SwitchDummy();
    void EndIt();

    static void Register();

  private:
    void FollowPoint(const CamDummyDelay& point);
};
