#include "game/mission/MissionResultSummary.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "game/mission/MissionTally.h"
#include "game/mission/TimeController.h"
#include "kit/character/Gun.h"

namespace {

bool Up(const engine::ObjectRef& object) {
    const engine::SceneObject* found = object.Get();
    return found && found->ActiveInHierarchy();
}

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* found = text.Get())
        found->text = value;
}

std::string ReasonText(MissionTally::Failure reason, const std::string& other) {
    switch (reason) {
        case MissionTally::Failure::Killed:
            return "You were killed.";
        case MissionTally::Failure::RunnerEscaped:
            return "The runner escaped.";
        case MissionTally::Failure::None:
            break;
    }
    return other;
}

}  // namespace

void MissionResultSummary::OnCreated() {
    MissionTally::Reset();
}

void MissionResultSummary::LateUpdate() {
    const bool success = Up(successPanel);
    const bool failure = Up(failedPanel);
    if (!success && !failure && Up(playingWhile))
        playSeconds += GetWorld().DeltaTime();
    // Each opening writes afresh: the rate dialog reopens the success dialog.
    if (success && !successShown)
        ShowSuccess();
    if (failure && !failureShown)
        ShowFailure();
    successShown = success;
    failureShown = failure;
}

double MissionResultSummary::HealthFraction() const {
    const engine::SceneObject* soldier = player.Get();
    const auto* health = soldier ? soldier->GetComponent<Selvari_CharacterHealth>() : nullptr;
    if (!health || health->MaxHealth <= 0)
        return 0;
    return std::clamp(static_cast<double>(health->Health / health->MaxHealth), 0.0, 1.0);
}

int32_t MissionResultSummary::ShotsFired() const {
    const engine::SceneObject* soldier = player.Get();
    if (!soldier)
        return 0;
    int32_t shots = 0;
    // Every gun he carries, the ones put away too.
    for (const Gun* gun : soldier->GetComponentsInChildren<Gun>(true))
        shots += static_cast<int32_t>(gun->Shots());
    return shots;
}

void MissionResultSummary::ShowSuccess() {
    const TimeController* levelClock = clock.Get();
    const double left = levelClock ? std::max(0.0, double{levelClock->timeToCompleteLevel}) : 0;
    Write(timeText, "Time  " + Duration(playSeconds));
    Write(killsText, "Kills  " + std::to_string(MissionTally::Kills()));
    Write(accuracyText, "Accuracy  " + AccuracyText(MissionTally::Hits(), ShotsFired()));
    Write(ratingText,
          StarsText(Stars(HealthFraction(), left, playSeconds + left, levelClock != nullptr)));
}

void MissionResultSummary::ShowFailure() {
    Write(reasonText, ReasonText(MissionTally::FailureReason(), otherReason));
}

std::string MissionResultSummary::Duration(double seconds) {
    const auto whole = static_cast<int64_t>(std::max(0.0, std::round(seconds)));
    const int64_t rest = whole % 60;
    return std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

int32_t MissionResultSummary::Stars(double healthFraction, double secondsLeft, double allowance,
                                    bool hasClock) {
    int32_t stars = 1;
    if (healthFraction >= 0.5)
        ++stars;
    if (hasClock ? allowance > 0 && secondsLeft >= allowance / 2 : healthFraction >= 0.8)
        ++stars;
    return stars;
}

std::string MissionResultSummary::StarsText(int32_t stars) {
    std::string text;
    for (int32_t k = 0; k < 3; ++k) text += k < stars ? "\u2605" : "\u2606";
    return text;
}

std::string MissionResultSummary::AccuracyText(int32_t hits, int32_t shots) {
    if (shots <= 0)
        return "-";
    const double percent = 100.0 * std::min(hits, shots) / shots;
    return std::to_string(static_cast<int32_t>(std::lround(percent))) + " %";
}

void MissionResultSummary::Register() {
    using C = MissionResultSummary;
    engine::TypeRegistry::Register<C>("MissionResultSummary")
        .Field("player", &C::player)
        .Field("clock", &C::clock)
        .Field("playingWhile", &C::playingWhile)
        .Field("successPanel", &C::successPanel)
        .Field("failedPanel", &C::failedPanel)
        .Field("timeText", &C::timeText)
        .Field("killsText", &C::killsText)
        .Field("accuracyText", &C::accuracyText)
        .Field("ratingText", &C::ratingText)
        .Field("reasonText", &C::reasonText)
        .Field("otherReason", &C::otherReason);
    MissionTally::Register();
}
