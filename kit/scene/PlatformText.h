#pragma once

#include <string>

#include "engine/core/Behaviour.h"

/// A text that names the controls of the platform the game runs on: whenever its object is
/// enabled it writes `android` (touch controls) into the Text beside it on Android, and
/// `desktop` (keys and mouse buttons) on any other platform. The platform is the setting
/// "platform", read at that moment.
class PlatformText : public engine::Behaviour {
  public:
    std::string android;
    std::string desktop;

    /// The text for the platform running now.
    const std::string& Current() const;
    void OnEnabled() override;

    static void Register();
};
