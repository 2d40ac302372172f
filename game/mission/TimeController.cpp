/*
 * Counts down the time left in a level, shows it as a clock and opens the time-up panel once when
 * it falls below zero. Two static flags steer this: isGamePaused holds the countdown and
 * isTimeOver keeps the panel from opening again. They outlive the object, so Start clears them.
 */
#include "game/mission/TimeController.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/ads/AdPlacements.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/state/SceneObjects.h"

bool TimeController::isTimeOver = false;
bool TimeController::isGamePaused = false;

void TimeController::OnCreated() {
    AdPlacements::hideBanner();
}

void TimeController::Start() {
    if (auto* audio = GetComponent<engine::AudioSource>())
        audio->loop = true;
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::Update() {
    // The display shows the value the frame began with.
    const float start = timeToCompleteLevel;
    // Zero still takes a step, because the test below needs a negative value. From 0.01 with a
    // frame of 0.02 the time becomes -0.01 and the panel opens in that same frame.
    if (start >= 0 && !isGamePaused)
        timeToCompleteLevel = start - GetWorld().DeltaTime();
    if (timeToCompleteLevel < 0 && !isTimeOver) {
        if (KQ27_Panels_Handler::instance)
            KQ27_Panels_Handler::instance->Dia_TimesUp();
        isTimeOver = true;
    }
    if (timeTM)
        timeTM->text = ClockText(start);
}

std::string TimeController::ClockText(float seconds) {
    // Infinity and NaN have no integer value, so they must not reach the casts below.
    if (!std::isfinite(seconds))
        return "00:00";
    // Seconds keep the sign of the value; minutes always get a leading "0".
    const double whole = std::trunc(static_cast<double>(seconds));
    // For 125.7, whole is 125, the remainder by 60 is 5 and the minutes are 2, giving "02:05".
    const auto secondsPart = static_cast<int64_t>(std::fmod(whole, 60.0));
    const auto minutesPart = static_cast<int64_t>(std::trunc(std::fabs(seconds / 60.0)));
    std::string text = "0" + std::to_string(minutesPart) + ":";
    if (secondsPart <= 9)
        text += "0";
    text += std::to_string(secondsPart);
    return text;
}

void TimeController::Pasue() {
    AdPlacements::showBanner();
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Dia_Paused();
    // The flag stops the countdown by itself, apart from the time scale set to 0 below.
    isGamePaused = true;
    SetActive(buttonPaused, false);
    SetActive(GameControls, false);
    SetActive(zoomSprite, false);
    GetWorld().SetTimeScale(0);
}

void TimeController::Register() {
    using T = TimeController;
    engine::TypeRegistry::Register<T>("TimeController")
        .Field("timeToCompleteLevel", &T::timeToCompleteLevel)
        .Field("timeTM", &T::timeTM)
        .Field("buttonPaused", &T::buttonPaused)
        .Field("GameControls", &T::GameControls)
        .Field("zoomSprite", &T::zoomSprite)
        .Handler("Pasue", &T::Pasue);
    engine::TypeRegistry::RegisterStatic("TimeController.isTimeOver", &isTimeOver);
    engine::TypeRegistry::RegisterStatic("TimeController.isGamePaused", &isGamePaused);
    engine::TypeRegistry::RegisterReset("TimeController", &ResetForTests);
}

void TimeController::ResetForTests() {
    isTimeOver = false;
    isGamePaused = false;
}
