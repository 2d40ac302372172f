#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
class World;
}

/// A headless run told as a player would see it, one line a step: each scene as it comes
/// up, the consent answer, the level's briefing and the start of play, each kill, each
/// objective reached, and the result with its figures. Read from the game's state after every
/// frame; it changes nothing.
class AttractStory {
  public:
    /// Each line is led by the run's time (frame time, unscaled).
    explicit AttractStory(std::ostream& out);

    /// After every frame of the run.
    void AfterFrame(const engine::World& world);
    long LinesTold() const { return lines; }

    /// An order as the HUD reads it, without its running count: "Kill the guards 2/5" ->
    /// "Kill the guards".
    static std::string WithoutCount(const std::string& order);

  private:
    void Say(const std::string& text);
    void SceneCameUp(const engine::World& world);
    void WatchConsent();
    void WatchBriefing();
    void WatchPlay(const engine::World& world);
    void WatchResult(const engine::World& world);

    std::ostream& out;
    double now = 0;
    long lines = 0;
    std::string scene;
    std::optional<int32_t> consent;
    // Of the level being played; a new scene starts them again.
    bool briefed = false;
    bool playing = false;
    bool resultTold = false;
    int32_t progress = 0;
    int32_t kills = 0;
    std::string order;
};
