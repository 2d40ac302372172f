#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// Shows the close control of a mini ad only while the ad's image has a picture, and hides
/// the ad with its panel when that control is tapped.
class MiniAd_Hide : public engine::Behaviour {
  public:
    engine::ObjectRef closebtn;
    engine::ObjectRef MiniADPanell;

    void Update() override;

    void HideMiniAd();

    static void Register();
};
