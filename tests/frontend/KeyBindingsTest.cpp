// The player's options in the window's input: the keys as bound on the options screen, a
// key press taken as the new key of an action, and the mouse's sensitivity and inverted Y.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/services/GameOptions.h"
#include "engine/services/OptionsStore.h"
#include "frontend/InputMapper.h"
#include "frontend/KeyBindings.h"

namespace {

using engine::GameOptions;
using engine::Input;
using engine::Key;
using engine::OptionsStore;

SDL_Event KeyEvent(bool down, SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    return e;
}

class KeyBindingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::ResetForTests();
        OptionsStore::ResetForTests();
        OptionsStore::OpenInMemory();
    }
    void TearDown() override {
        Input::ResetForTests();
        OptionsStore::ResetForTests();
    }
    InputMapper mapper;
};

TEST_F(KeyBindingsTest, ActionsFollowTheKeysThePlayerBound) {
    GameOptions options;
    ASSERT_TRUE(options.Bind("jump", "Left Ctrl"));
    ASSERT_TRUE(options.Bind("forward", "I"));
    ASSERT_TRUE(options.Bind("pause", "Q"));
    mapper.SetBindings(KeyBindings(options));

    mapper.Handle(KeyEvent(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL));
    mapper.Handle(KeyEvent(true, SDLK_SPACE, SDL_SCANCODE_SPACE));
    mapper.Handle(KeyEvent(true, SDLK_i, SDL_SCANCODE_I));
    mapper.ApplyMovement();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::Jump));
    EXPECT_FLOAT_EQ(Input::Move().z, 1) << "I walks forward";
    mapper.Handle(KeyEvent(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL));
    mapper.Handle(KeyEvent(false, SDLK_i, SDL_SCANCODE_I));
    mapper.Handle(KeyEvent(true, SDLK_w, SDL_SCANCODE_W));
    mapper.ApplyMovement();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Jump)) << "Space jumps no more";
    EXPECT_FLOAT_EQ(Input::Move().z, 0) << "W walks no more";

    // Escape stays the back key whatever pause is bound to; P is free now.
    mapper.Handle(KeyEvent(true, SDLK_p));
    EXPECT_FALSE(mapper.TakeBack());
    mapper.Handle(KeyEvent(true, SDLK_q));
    EXPECT_TRUE(mapper.TakeBack());
    mapper.Handle(KeyEvent(true, SDLK_ESCAPE));
    EXPECT_TRUE(mapper.TakeBack());
}

TEST_F(KeyBindingsTest, AKeyNameTheWindowDoesNotKnowKeepsTheDefault) {
    GameOptions options;
    options.keys["reload"] = "No Such Key";
    testing::internal::CaptureStderr();
    const KeyBindings keys(options);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "options: the key \"No Such Key\" of \"reload\" is not one this window knows; "
              "using \"R\"\n");
    EXPECT_EQ(keys.KeyOf(SDLK_r), Key::Reload);
}

TEST_F(KeyBindingsTest, APressWhileTheScreenWaitsIsTheNewKeyAndNothingElse) {
    OptionsStore::RequestRebind("reload");
    mapper.Handle(KeyEvent(true, SDLK_f, SDL_SCANCODE_F));
    Input::BeginFrame();
    EXPECT_EQ(OptionsStore::Current().KeyOf("reload"), "F");
    EXPECT_EQ(OptionsStore::PendingRebind(), "");

    // A walk is bound where the key sits: its scancode's name.
    OptionsStore::RequestRebind("left");
    mapper.Handle(KeyEvent(true, SDLK_j, SDL_SCANCODE_J));
    EXPECT_EQ(OptionsStore::Current().KeyOf("left"), "J");

    // Escape keeps the old key and is no back press.
    OptionsStore::RequestRebind("jump");
    mapper.Handle(KeyEvent(true, SDLK_ESCAPE));
    EXPECT_EQ(OptionsStore::PendingRebind(), "");
    EXPECT_EQ(OptionsStore::Current().KeyOf("jump"), "Space");
    EXPECT_FALSE(mapper.TakeBack());
}

TEST_F(KeyBindingsTest, TheMouseAimsAtThePlayersSensitivityAndUpsideDownWhenInverted) {
    mapper.SetAim(2.0f, true);
    mapper.SetCaptured(true);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 10;
    motion.motion.yrel = 4;
    mapper.Handle(motion);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::AimDelta().x, 10 * InputMapper::kAimDegreesPerPixel * 2);
    EXPECT_FLOAT_EQ(Input::AimDelta().y, -4 * InputMapper::kAimDegreesPerPixel * 2);
}

}  // namespace
