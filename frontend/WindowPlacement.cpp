#include "frontend/WindowPlacement.h"

#include <SDL2/SDL_video.h>

bool WindowPlacement::IsFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat)
        return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

bool WindowPlacement::IsPlaceChange(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                             event.window.event == SDL_WINDOWEVENT_MOVED);
}

void WindowPlacement::SetFullscreen(SDL_Window* window, bool fullscreen) {
    if (Fullscreen(window) == fullscreen)
        return;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool WindowPlacement::Fullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::optional<WindowPlacement::Place> WindowPlacement::Windowed(SDL_Window* window) {
    if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0)
        return std::nullopt;
    Place place;
    SDL_GetWindowSize(window, &place.width, &place.height);
    SDL_GetWindowPosition(window, &place.x, &place.y);
    return place;
}

void WindowPlacement::Resize(SDL_Window* window, int width, int height) {
    if (Fullscreen(window))
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != width || h != height)
        SDL_SetWindowSize(window, width, height);
}
