#pragma once

#include <cstdint>

/// What finishes an objective.
enum class ObjectiveTypes : int32_t {
    Secure = 0,  // an outside event; leaving it puts the player into the carrying pose
    Kill = 1,    // all of its enemies dead
    Rescue = 2,  // an outside event; leaving it ends the carry and gives the weapon back
};
