#pragma once

#include <cstdint>

/// What the player did in the current mission, for its result dialogs: the shots of his
/// that struck a target, the enemies that died, and why the mission failed. Plain static
/// state: each mission scene's result summary clears it when the scene is created.
class MissionTally {
  public:
    enum class Failure { None, Killed, RunnerEscaped };

    static void Reset();

    /// A shot of the player's struck a character or a target that takes damage.
    static void NoteHit() { ++hits; }
    static int32_t Hits() { return hits; }

    static void NoteKill() { ++kills; }
    static int32_t Kills() { return kills; }

    /// The first reason reported since the last reset stays: the reporters of one failure
    /// (the motor, the damage model, a failure zone) may all report.
    static void NoteFailure(Failure reason);
    static Failure FailureReason() { return failure; }

    static void Register();

  private:
    static int32_t hits;
    static int32_t kills;
    static Failure failure;
};
