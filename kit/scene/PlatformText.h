#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

/// A text that names the controls of the platform the game runs on and of the device in
/// hand: whenever its object is enabled, and while it shows when the player takes up another
/// device, it writes into the Text beside it `android` (touch controls) on Android or while
/// touch was used last, `gamepad` (the pad's buttons) while a game controller was used last,
/// and `desktop` (keys and mouse buttons) otherwise. An empty `gamepad` keeps `desktop`. The
/// platform is the setting "platform", read at that moment.
class PlatformText : public engine::Behaviour {
  public:
    std::string android;
    std::string desktop;
    std::string gamepad;

    /// The text for the platform and device in use now.
    const std::string& Current() const;
    void OnEnabled() override;
    void Update() override;

    static void Register();

  private:
    void Write();

    engine::Device written = engine::Device::KeyboardMouse;
};
