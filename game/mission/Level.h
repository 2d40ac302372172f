#pragma once

#include <vector>

#include "game/mission/Objective.h"

/// A level's objectives in the order they are played.
struct Level {
    std::vector<Objective> All;

    static void Register();
};
