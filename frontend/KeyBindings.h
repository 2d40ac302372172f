#pragma once

#include <map>
#include <optional>
#include <string>

#include <SDL2/SDL_keyboard.h>

#include "engine/input/Input.h"

namespace engine {
class GameOptions;
}

/// Which key does what, from the player's options. The walk follows where keys are on the
/// keyboard (scancodes, named as SDL names them: "W"), so it stays under the same fingers on
/// any layout; the other actions follow what the key says ("R", "Space", "Left Ctrl"). The
/// arrows always walk too, and Escape is always "back"; F11 belongs to the window. A name SDL
/// does not know leaves its action on its default key, said on standard error.
class KeyBindings {
  public:
    enum class Walk { Forward, Backward, Left, Right };

    /// The keys out of the box.
    KeyBindings();
    explicit KeyBindings(const engine::GameOptions& options);

    std::optional<Walk> WalkOf(SDL_Scancode key) const;
    std::optional<engine::Key> KeyOf(SDL_Keycode key) const;

    /// While the options screen waits for a new key: a key press binds it (Escape keeps the
    /// old one). True when the press was taken so.
    static bool CaptureRebind(const SDL_Keysym& key);

  private:
    void Bind(const std::string& action, const std::string& keyName, const std::string& fallback);

    std::map<SDL_Scancode, Walk> walks;
    std::map<SDL_Keycode, engine::Key> keys;
};
