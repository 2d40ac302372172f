// The keyboard in the menus: which keys move the focus and which press.

#include <gtest/gtest.h>

#include <optional>

#include "frontend/MenuKeys.h"

namespace {

SDL_Event Key(bool down, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
              Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(MenuKeysTest, ArrowsAndTabMoveTheFocusEnterAndSpacePress) {
    struct Case {
        SDL_Event event;
        std::optional<MenuCommand> command;
    };
    const Case cases[] = {
        {Key(true, SDLK_UP), MenuCommand::Up},
        {Key(true, SDLK_DOWN), MenuCommand::Down},
        {Key(true, SDLK_LEFT), MenuCommand::Left},
        {Key(true, SDLK_RIGHT), MenuCommand::Right},
        {Key(true, SDLK_TAB), MenuCommand::Next},
        {Key(true, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT), MenuCommand::Previous},
        {Key(true, SDLK_RETURN), MenuCommand::Press},
        {Key(true, SDLK_KP_ENTER), MenuCommand::Press},
        {Key(true, SDLK_SPACE), MenuCommand::Press},
        {Key(true, SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, true), MenuCommand::Down},
        {Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, true), std::nullopt},
        {Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), std::nullopt},
        {Key(false, SDLK_RETURN), std::nullopt},
        {Key(true, SDLK_ESCAPE), std::nullopt},
        {Key(true, SDLK_w), std::nullopt},
    };
    for (const Case& c : cases) {
        MenuKeys keys;
        EXPECT_EQ(keys.CommandOf(c.event), c.command)
            << SDL_GetKeyName(c.event.key.keysym.sym) << " mod " << c.event.key.keysym.mod;
    }
}

TEST(MenuKeysTest, ShiftHeldByItsOwnEventsMakesTabGoBack) {
    MenuKeys keys;
    keys.CommandOf(Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    EXPECT_EQ(keys.CommandOf(Key(true, SDLK_TAB)), MenuCommand::Previous);
    keys.CommandOf(Key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    EXPECT_EQ(keys.CommandOf(Key(true, SDLK_TAB)), MenuCommand::Next);
    keys.CommandOf(Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    keys.CommandOf(blur);
    EXPECT_EQ(keys.CommandOf(Key(true, SDLK_TAB)), MenuCommand::Next)
        << "the release went to another window";
}

}  // namespace
