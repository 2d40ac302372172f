// The window's input: while the pointer is captured the mouse aims and fires; while it
// is free it points and clicks; keys give the back key, the scope and the weapons, and
// the held movement keys the walk.

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/input/Input.h"
#include "frontend/InputMapper.h"

namespace {

using engine::Input;
using engine::Key;

// Position and relative movement are given separately because the mapper uses the first while the
// pointer is free and the second while it is captured.
SDL_Event Motion(int x, int y, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

SDL_Event Button(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL marks the events of a key that is being held down with a non-zero `repeat`.
SDL_Event KeyEvent(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputMapperTest : public ::testing::Test {
  protected:
    // Input keeps its state in statics, so a key left down by one test would still be down in the
    // next. The mapper needs no reset: GoogleTest builds a new fixture for each test.
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }
    InputMapper mapper;
};

TEST_F(InputMapperTest, CapturedTheMouseAimsAndItsButtonsFireAndScope) {
    mapper.SetCaptured(true);
    mapper.Handle(Motion(10, 10, 20, -10));
    mapper.Handle(Button(true, SDL_BUTTON_LEFT, 0, 0));
    mapper.Handle(Button(true, SDL_BUTTON_RIGHT, 0, 0));
    Input::BeginFrame();
    // The sign of the movement is kept: 20 pixels right and 10 up give a positive x and a negative
    // y. The position (10, 10) plays no part.
    EXPECT_FLOAT_EQ(Input::AimDelta().x, 20 * InputMapper::kAimDegreesPerPixel);
    EXPECT_FLOAT_EQ(Input::AimDelta().y, -10 * InputMapper::kAimDegreesPerPixel);
    EXPECT_TRUE(Input::GetKey(Key::Fire));
    EXPECT_TRUE(Input::GetKey(Key::Scope));
    EXPECT_FALSE(mapper.TakeClick()) << "a captured button fires, it does not click";

    // Freeing the pointer lets go of what it held: its release would never come.
    mapper.SetCaptured(false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Fire));
    EXPECT_FALSE(Input::GetKey(Key::Scope));
}

TEST_F(InputMapperTest, FreeTheMousePointsAndAPressAndReleaseMakeOneClick) {
    // The scale turns window coordinates into the pointer's own: (100, 50) becomes (200, 100), and
    // the release at (110, 60) has y = 120.
    mapper.SetPointerScale(2);
    mapper.Handle(Motion(100, 50, 5, 5));
    EXPECT_FLOAT_EQ(mapper.PointerX(), 200);
    EXPECT_FLOAT_EQ(mapper.PointerY(), 100);
    mapper.Handle(Button(true, SDL_BUTTON_LEFT, 100, 50));
    EXPECT_FALSE(mapper.TakeClick()) << "not before the release";
    mapper.Handle(Button(false, SDL_BUTTON_LEFT, 110, 60));
    // A click carries both its press and its release point, so the caller can see whether the two
    // fall on the same control.
    const auto click = mapper.TakeClick();
    ASSERT_TRUE(click);
    EXPECT_FLOAT_EQ(click->pressX, 200);
    EXPECT_FLOAT_EQ(click->releaseY, 120);
    EXPECT_FALSE(mapper.TakeClick()) << "taken once";
    mapper.Handle(Button(false, SDL_BUTTON_LEFT, 110, 60));
    EXPECT_FALSE(mapper.TakeClick()) << "a release without its press";
    // Neither the presses nor the relative movement of 5 sent above may reach the game while the
    // pointer is free.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Fire));
    EXPECT_FLOAT_EQ(Input::AimDelta().x, 0);
}

TEST_F(InputMapperTest, KeysGiveBackAndWeaponsAndRepeatsAreIgnored) {
    struct Case {
        SDL_Keycode key;
        Key engineKey;
    };
    for (const Case c : {Case{SDLK_ESCAPE, Key::Back}, Case{SDLK_p, Key::Back},
                         Case{SDLK_1, Key::Weapon1}, Case{SDLK_2, Key::Weapon2},
                         Case{SDLK_3, Key::Weapon3}, Case{SDLK_r, Key::Reload}}) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        mapper.Handle(KeyEvent(true, c.key));
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyDown(c.engineKey));
        mapper.Handle(KeyEvent(false, c.key, true));  // a repeat's release is not a release
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKey(c.engineKey));
        mapper.Handle(KeyEvent(false, c.key));
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetKey(c.engineKey));
    }
    EXPECT_TRUE(mapper.TakeBack());
    EXPECT_FALSE(mapper.TakeBack());
}

// The scope toggles on each press: a press is one scope press even when its release comes
// before the next frame, holding it presses nothing more, and the release does nothing.
TEST_F(InputMapperTest, EachPressOfZOrTheRightButtonIsOneScopePress) {
    mapper.SetCaptured(true);
    const SDL_Event presses[][2] = {
        {KeyEvent(true, SDLK_z), KeyEvent(false, SDLK_z)},
        {Button(true, SDL_BUTTON_RIGHT, 0, 0), Button(false, SDL_BUTTON_RIGHT, 0, 0)}};
    for (const auto& [press, release] : presses) {
        SCOPED_TRACE(press.type == SDL_KEYDOWN ? "Z" : "right button");
        mapper.Handle(press);
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyDown(Key::Scope));
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetKey(Key::Scope)) << "held, it presses nothing more";
        mapper.Handle(release);
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetKeyDown(Key::Scope));

        mapper.Handle(press);
        mapper.Handle(release);  // both between two frames
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyDown(Key::Scope));
        Input::BeginFrame();
    }
}

TEST_F(InputMapperTest, ABackKeyTappedWithinOneFrameStillReachesAFrame) {
    mapper.BeginEvents();
    mapper.Handle(KeyEvent(true, SDLK_ESCAPE));
    mapper.Handle(KeyEvent(false, SDLK_ESCAPE));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    mapper.BeginEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Back)) << "released the frame after";
    EXPECT_TRUE(mapper.TakeBack());
}

TEST_F(InputMapperTest, HeldMovementKeysWalkAsTheirEventsSay) {
    auto walk = [&](std::initializer_list<SDL_Scancode> keys, bool down) {
        for (SDL_Scancode key : keys) {
            SDL_Event e = KeyEvent(down, SDL_SCANCODE_TO_KEYCODE(key));
            e.key.keysym.scancode = key;
            mapper.Handle(e);
        }
        mapper.ApplyMovement();
        Input::BeginFrame();
    };
    walk({SDL_SCANCODE_W, SDL_SCANCODE_D}, true);
    EXPECT_FLOAT_EQ(Input::Move().z, 1);
    EXPECT_FLOAT_EQ(Input::Move().x, 1);
    walk({SDL_SCANCODE_W, SDL_SCANCODE_D}, false);
    walk({SDL_SCANCODE_DOWN, SDL_SCANCODE_A}, true);
    EXPECT_FLOAT_EQ(Input::Move().z, -1);
    EXPECT_FLOAT_EQ(Input::Move().x, -1);
    walk({SDL_SCANCODE_DOWN, SDL_SCANCODE_A}, false);
    EXPECT_FLOAT_EQ(Input::Move().z, 0);
    EXPECT_FLOAT_EQ(Input::Move().x, 0);
    walk({SDL_SCANCODE_W, SDL_SCANCODE_S}, true);
    EXPECT_FLOAT_EQ(Input::Move().z, 0) << "opposite keys cancel";
    walk({SDL_SCANCODE_S}, false);
    EXPECT_FLOAT_EQ(Input::Move().z, 1);

    // Losing the focus lets go of every key: their releases go elsewhere.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    mapper.Handle(lost);
    mapper.ApplyMovement();
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::Move().z, 0);
}

}  // namespace
