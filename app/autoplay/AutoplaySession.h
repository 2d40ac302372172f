#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/runtime/GameRuntime.h"
#include "app/runtime/TemporaryFolder.h"
#include "kit/character/Autopilot.h"
#include "kit/character/AutopilotGoal.h"

/// Plays levels of the gameplay scene with the autopilot, one fresh World per
/// level, in a writable folder of its own unless the options name one.
class AutoplaySession {
  public:
    struct LevelResult {
        int32_t level = 0;
        AutopilotOutcome outcome = AutopilotOutcome::Playing;  // Playing: out of time
        double gameSeconds = 0;
        int32_t kills = 0;
        long frames = 0;
        /// What the player has left at the end, 0..1: his health and his armour pool
        /// (0 when his object is gone).
        double health = 0;
        double armour = 0;
        /// The level's clock: the seconds it allowed and the seconds it ran.
        double allowance = 0;
        double clockUsed = 0;
        /// The player was killed (rather than running out of time or losing a runner).
        bool killed = false;
        /// Its first objective is a fight with soldiers that come for the player.
        bool opensWithFight = false;
        bool Won() const { return outcome == AutopilotOutcome::Won; }
    };

    /// `mode` is the difficulty label; `seed` the random seed of every level.
    AutoplaySession(RuntimeOptions options, std::string mode, uint64_t seed);

    /// Boots the runtime; the error names what and where.
    std::optional<std::string> Boot();
    /// A fresh World at the briefing of `level`; false when the scene cannot load.
    bool StartLevel(int32_t level);
    /// The autopilot's step and one frame; how the level stands after it.
    AutopilotOutcome StepFrame();
    /// The World of the level being played.
    engine::World& World() { return runtime->World(); }

    /// Plays `level` from its briefing to its result dialog, or until
    /// `maxSeconds` of frame time (game time at scale 1) have passed.
    LevelResult PlayLevel(int32_t level, double maxSeconds = 600);
    /// Prints each change of the autopilot's goal (frame, kind, target).
    void SetVerbose(bool on) { verbose = on; }
    /// A player who presses the dialogs' buttons but never moves or fires.
    void SetIdle(bool on) { idle = on; }

  private:
    std::unique_ptr<TemporaryFolder> home;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<Autopilot> pilot;
    AutopilotGoal lastGoal;
    RuntimeOptions options;
    std::string mode;
    uint64_t seed;
    bool verbose = false;
    bool idle = false;
    double clockLeft = 0;  // the level clock's reading at the last frame

    void ReadWhatIsLeft(LevelResult& result);
    void ReadClock(LevelResult& result);
    /// Once the level's first objective is up, whether it opens with a fight; nothing before.
    static std::optional<bool> OpensWithFight();
};
