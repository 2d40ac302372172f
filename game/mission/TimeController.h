#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

/// The level's clock: counts the allowance down in game time, shows it as
/// minutes and seconds and opens the time-up dialog once when it runs out.
/// Sits on the mission controller's object, which writes the allowance.
class TimeController : public engine::Behaviour {
  public:
    /// True once the time-up dialog has been opened in this scene.
    static bool isTimeOver;
    /// True after Pasue; only a new scene clears it.
    static bool isGamePaused;

    float timeToCompleteLevel = 0;  // seconds left
    engine::Ref<engine::Text> timeTM;
    engine::ObjectRef buttonPaused;
    engine::ObjectRef GameControls;
    engine::ObjectRef zoomSprite;  // may be absent

    void OnCreated() override;
    void Start() override;
    void Update() override;

    void Pasue();

    /// The clock text for `seconds` left: "0" + minutes + ":" + two-digit
    /// seconds (125 -> "02:05", 600 -> "010:00", just below 0 -> "00:00").
    static std::string ClockText(float seconds);

    static void Register();
    static void ResetForTests();
};
