#pragma once

#include <optional>

#include <SDL2/SDL_events.h>

struct SDL_Window;

/// The window's fullscreen switch and its size and place as the player left them.
class WindowPlacement {
  public:
    /// Size in window points and place on the desktop.
    struct Place {
        int width = 0, height = 0, x = 0, y = 0;
        bool operator==(const Place&) const = default;
    };

    /// F11, or Enter with Alt held: a key press (not a repeat) that switches fullscreen.
    static bool IsFullscreenToggle(const SDL_Event& event);
    /// A resize or a move of the window, which the options remember.
    static bool IsPlaceChange(const SDL_Event& event);

    /// Fullscreen at the desktop's size, or back to the window as it was.
    static void SetFullscreen(SDL_Window* window, bool fullscreen);
    static bool Fullscreen(SDL_Window* window);
    /// The window's place; none while it is fullscreen or maximised (nothing to remember).
    static std::optional<Place> Windowed(SDL_Window* window);
    static void Resize(SDL_Window* window, int width, int height);
};
