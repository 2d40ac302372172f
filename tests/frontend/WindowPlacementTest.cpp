// Which key presses switch the window to fullscreen and back, and which window events are a
// new size or place for the options to keep.

#include <gtest/gtest.h>

#include "frontend/WindowPlacement.h"

namespace {

SDL_Event Press(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(WindowPlacementTest, F11AndAltEnterSwitchFullscreen) {
    const struct {
        const char* name;
        SDL_Event event;
        bool toggles;
    } cases[] = {
        {"F11", Press(SDLK_F11), true},
        {"Alt+Enter", Press(SDLK_RETURN, KMOD_LALT), true},
        {"right Alt+keypad Enter", Press(SDLK_KP_ENTER, KMOD_RALT), true},
        {"Enter alone", Press(SDLK_RETURN), false},
        {"Ctrl+Enter", Press(SDLK_RETURN, KMOD_LCTRL), false},
        {"F11 held (a repeat)", Press(SDLK_F11, KMOD_NONE, true), false},
        {"F11 let go", Press(SDLK_F11, KMOD_NONE, false, false), false},
        {"Alt+F", Press(SDLK_f, KMOD_LALT), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::IsFullscreenToggle(c.event), c.toggles);
    }
}

TEST(WindowPlacementTest, ResizesAndMovesAreNewPlaces) {
    EXPECT_TRUE(WindowPlacement::IsPlaceChange(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)));
    EXPECT_TRUE(WindowPlacement::IsPlaceChange(WindowEvent(SDL_WINDOWEVENT_MOVED)));
    EXPECT_FALSE(WindowPlacement::IsPlaceChange(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(WindowPlacement::IsPlaceChange(Press(SDLK_F11)));
}

}  // namespace
