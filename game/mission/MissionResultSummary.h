#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class TimeController;

/// The figures of a mission's result dialogs, written into their texts when a dialog opens:
/// on success the time taken, the kills, the accuracy of the player's guns and a rating of
/// one to three stars; on failure the reason. Counts the time of play itself: game time while
/// `playingWhile` is up and no result dialog shows. Clears the mission tally when created.
class MissionResultSummary : public engine::Behaviour {
  public:
    engine::ObjectRef player;
    /// The level's clock, if it has one: the rating then weighs the time left.
    engine::Ref<TimeController> clock;
    engine::ObjectRef playingWhile;
    engine::ObjectRef successPanel;
    engine::ObjectRef failedPanel;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> killsText;
    engine::Ref<engine::Text> accuracyText;
    engine::Ref<engine::Text> ratingText;
    engine::Ref<engine::Text> reasonText;
    /// The reason shown when nobody reported one (a scene's own way of losing).
    std::string otherReason = "The mission could not be completed.";

    void OnCreated() override;
    void LateUpdate() override;

    /// "m:ss" for a number of seconds (75.4 -> "1:15").
    static std::string Duration(double seconds);
    /// 1 to 3: one for finishing, one for at least half the allowance left (with a clock) or
    /// at least 80 % health (without), one for at least half the health left.
    static int32_t Stars(double healthFraction, double secondsLeft, double allowance,
                         bool hasClock);
    /// Three stars, the earned ones filled.
    static std::string StarsText(int32_t stars);
    /// Whole percent of shots that struck, or a dash when none were fired.
    static std::string AccuracyText(int32_t hits, int32_t shots);

    double PlaySeconds() const { return playSeconds; }

    static void Register();

  private:
    void ShowSuccess();
    void ShowFailure();
    double HealthFraction() const;
    int32_t ShotsFired() const;

    double playSeconds = 0;
    bool successShown = false;
    bool failureShown = false;
};
