#pragma once

#include <functional>

#include "kit/character/AutopilotGoal.h"

namespace engine {
class World;
}

/// Where the game tells the kit's autopilot what it wants: the kit knows how
/// to walk, aim, fire and press, the game knows its objectives.
struct AutopilotHooks {
    static std::function<AutopilotGoal(engine::World&)> goal;
    static std::function<AutopilotOutcome(engine::World&)> outcome;

    static AutopilotGoal Goal(engine::World& world);
    static AutopilotOutcome Outcome(engine::World& world);
};
