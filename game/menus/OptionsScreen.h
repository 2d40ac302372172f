#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class GameOptions;
}  // namespace engine

/// The options screen, on its own panel: the player's aim, view, sound, window and drawing
/// quality on the page "General", the keys on the page "Keys". Each row is an object named
/// after its option under its page, with a "Value" text (a number with "Less" and "More"
/// controls, or a switch that is itself a control) or, on the keys page, a "Key" control.
/// Every change is stored at once in the player's options file (OptionsStore).
class OptionsScreen : public engine::Behaviour {
  public:
    /// The panel it was opened from: switched off while the screen shows, on again after.
    engine::ObjectRef ReturnTo;
    /// Played at each control, if set.
    engine::Ref<engine::AudioSource> ClickSound;
    /// Opened over a dialog that shows the large banner (the pause dialog): the banner would
    /// cover the screen's controls, so it goes while the screen shows and comes back after.
    bool HidesBigBanner = false;

    void OnEnabled() override;
    void Update() override;

    void Open();
    void Close();
    void ShowKeys();
    void ShowGeneral();
    /// A number (or "windowSize") one step down or up.
    void Less(std::string option);
    void More(std::string option);
    /// A switch turned over.
    void Toggle(std::string option);
    /// The next key pressed goes to `action`.
    void Rebind(std::string action);
    void ResetKeys();

    /// What a row's value shows: "1.0", "60°", "80%", "On", "1280x720".
    static std::string ValueText(const engine::GameOptions& options, const std::string& option);

    static void Register();

  private:
    void Click();
    void Change(const engine::GameOptions& changed);
    void StepWindowSize(int steps);
    void Refresh();
    void SetText(const std::string& path, const std::string& value);

    std::string shownRebind;
    unsigned long long shownRevision = 0;
};
