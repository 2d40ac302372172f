#pragma once

#include "kit/character/AutopilotGoal.h"

namespace engine {
class World;
}
class PlayerController;

/// Plays the player's character in place of a person: each frame it asks the
/// game for its goal (AutopilotHooks) and walks, aims, fires or presses for
/// it through the player controller and the buttons, as input would.
/// Called between frames, before each one.
class Autopilot {
  public:
    /// Acts on the goal of the frame `world` runs next; returns it.
    AutopilotGoal Step(engine::World& world);
    /// Buttons pressed so far.
    int Presses() const { return presses; }
    /// Idle: it still presses the dialogs' buttons but never moves, aims or fires (how long
    /// a player who does nothing lasts).
    void SetIdle(bool on) { idle = on; }

  private:
    /// The controller of the object tagged "Player", while its camera rig is live.
    static PlayerController* Controller(engine::World& world);
    void Press(engine::World& world, const AutopilotGoal& goal);
    static void Shoot(PlayerController& controller, const AutopilotGoal& goal);

    long lastPressFrame = -1000;
    int presses = 0;
    bool idle = false;
};
