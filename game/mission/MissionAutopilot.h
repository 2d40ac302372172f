#pragma once

#include "kit/character/AutopilotGoal.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

/// The game's side of the kit's autopilot: reads the mission's state and says
/// what the player should do — press Play, shoot the objective's enemies or
/// its mission object, run the checkpoint route, walk to the checkpoint, and
/// on a dialog press the control that plays on (next, retry, restart, resume) —
/// and whether the mission is won or lost.
class MissionAutopilot {
  public:
    /// Installs Goal and Outcome into the kit's autopilot hooks.
    static void Install();

    static AutopilotGoal Goal(engine::World& world);
    static AutopilotOutcome Outcome(engine::World& world);

  private:
    static AutopilotGoal ObjectiveGoal(engine::World& world, engine::SceneObject& player);
};
