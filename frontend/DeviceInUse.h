#pragma once

#include <SDL2/SDL_events.h>

/// Follows which device the player uses, for the prompts that name its buttons: a key, a
/// mouse button or a move of the mouse is the keyboard and mouse; a pad's button, or a stick
/// or trigger pushed past its dead zone, the gamepad; a finger, touch.
class DeviceInUse {
  public:
    /// Of a stick's or trigger's throw, what counts as using it.
    static constexpr float kDeliberate = 0.3f;

    static void Note(const SDL_Event& event);
};
