#include "frontend/MenuKeys.h"

std::optional<MenuCommand> MenuKeys::CommandOf(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        shiftHeld = false;  // its release goes to the window that has the focus now
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return std::nullopt;
    const SDL_Keysym& key = event.key.keysym;
    if (key.scancode == SDL_SCANCODE_LSHIFT || key.scancode == SDL_SCANCODE_RSHIFT)
        shiftHeld = event.type == SDL_KEYDOWN;
    if (event.type != SDL_KEYDOWN)
        return std::nullopt;
    const bool repeat = event.key.repeat != 0;
    switch (key.sym) {
        case SDLK_UP:
            return MenuCommand::Up;
        case SDLK_DOWN:
            return MenuCommand::Down;
        case SDLK_LEFT:
            return MenuCommand::Left;
        case SDLK_RIGHT:
            return MenuCommand::Right;
        case SDLK_TAB:
            return (shiftHeld || (key.mod & KMOD_SHIFT)) ? MenuCommand::Previous
                                                         : MenuCommand::Next;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (key.mod & KMOD_ALT)
                return std::nullopt;
            [[fallthrough]];
        case SDLK_SPACE:
            if (repeat)
                return std::nullopt;
            return MenuCommand::Press;
        default:
            return std::nullopt;
    }
}
