/*
 * Holds the game's two autopilot callbacks; with none installed the goal is to wait and the
 * outcome is still playing.
 */
#include "kit/character/AutopilotHooks.h"

std::function<AutopilotGoal(engine::World&)> AutopilotHooks::goal;
std::function<AutopilotOutcome(engine::World&)> AutopilotHooks::outcome;

AutopilotGoal AutopilotHooks::Goal(engine::World& world) {
    return goal ? goal(world) : AutopilotGoal{};
}

AutopilotOutcome AutopilotHooks::Outcome(engine::World& world) {
    return outcome ? outcome(world) : AutopilotOutcome::Playing;
}
