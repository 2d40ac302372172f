#pragma once

#include <cstdint>

/// The mission controller's state; the character kit stands still while Paused.
enum class GameStates : int32_t {
    None = 0,    // scene created, play not started
    Start = 1,   // mission running
    Paused = 2,  // paused, won or failed
};
