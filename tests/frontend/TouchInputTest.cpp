// Fingers on the touch controls become the engine's input: the stick moves, the aim pad
// turns the aim, the pads hold or tap their keys, other touches tap the interface; several
// fingers at once, and the mouse as one more finger under --touch.

#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchControl.h"
#include "frontend/TouchControls.h"
#include "frontend/TouchInput.h"
#include "frontend/UiDrawList.h"

namespace {

using engine::Input;
using engine::Key;
using engine::SceneObject;
using Action = engine::TouchControl::Action;

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1280;
    e.tfinger.y = y / 720;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

class TouchInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        Input::ResetForTests();
        world = std::make_unique<engine::World>();
        mobile = world->CreateObject("MobileControls");
        mobileCanvas = mobile->AddComponent<engine::Canvas>();
        Control("AimPad", Action::Aim, {960, 360, 0}, {640, 720, 0});
        Control("Stick", Action::Move, {340, 580, 0}, {220, 220, 0});
        Control("Fire", Action::Fire, {905, 610, 0}, {150, 150, 0});
        Control("Scope", Action::Scope, {1035, 672, 0}, {76, 76, 0});
        Control("Weapon2", Action::Weapon2, {1095, 132, 0}, {76, 76, 0});
        SceneObject* controls = world->CreateObject("Controls");
        controls->AddComponent<engine::Canvas>();
        pause = world->CreateObject("PauseBtn", controls)->AddComponent<engine::Button>();
        pause->rect = {{1220, 40, 0}, {120, 56, 0}};
        Show();
    }
    void TearDown() override { Input::ResetForTests(); }

    void Control(const char* name, Action action, engine::Vector3 centre, engine::Vector3 size) {
        auto* c = world->CreateObject(name, mobile)->AddComponent<engine::TouchControl>();
        c->action = action;
        c->rect = {centre, size};
    }
    // What the window does after drawing a frame.
    void Show() {
        const UiLayout layout(1280, 720);
        widgets = UiDrawList::Collect(*world, layout);
        touch.SetScreen(TouchControls::Collect(*world, layout), 1280, 720, 1);
    }
    bool Handle(const SDL_Event& e) { return touch.Handle(e, widgets); }
    // The frame that follows the events.
    void Frame() {
        touch.ApplyMovement();
        Input::BeginFrame();
        touch.BeginEvents();
    }

    std::unique_ptr<engine::World> world;
    SceneObject* mobile = nullptr;
    engine::Canvas* mobileCanvas = nullptr;
    engine::Button* pause = nullptr;
    std::vector<UiDrawList::Widget> widgets;
    TouchInput touch{false};
};

TEST_F(TouchInputTest, TheControlsAreThoseLiveUnderEnabledCanvasesLaidOutForTheWindow) {
    const auto controls = TouchControls::Collect(*world, UiLayout(640, 360));
    ASSERT_EQ(controls.size(), 5u);
    const TouchControls::Control* stick = TouchControls::Find(controls, Action::Move);
    ASSERT_TRUE(stick);
    EXPECT_FLOAT_EQ(stick->CentreX(), 170);
    EXPECT_FLOAT_EQ(stick->rect.width, 110);
    EXPECT_TRUE(stick->Contains(170 + 50, 290));
    EXPECT_FALSE(stick->Contains(170 + 50, 290 + 40)) << "round: the rect's corner is outside";
    mobileCanvas->SetEnabled(false);
    EXPECT_TRUE(TouchControls::Collect(*world, UiLayout(640, 360)).empty());
}

TEST_F(TouchInputTest, TheStickMovesAndTheAimPadTurnsTheAimWithTwoFingersAtOnce) {
    EXPECT_FALSE(touch.Shown());
    EXPECT_TRUE(Handle(Finger(SDL_FINGERDOWN, 1, 340, 580)));
    EXPECT_TRUE(touch.Shown()) << "a finger shows the controls";
    EXPECT_TRUE(Handle(Finger(SDL_FINGERMOTION, 1, 340, 580 - 55)));
    EXPECT_TRUE(Handle(Finger(SDL_FINGERDOWN, 2, 800, 300)));
    EXPECT_TRUE(Handle(Finger(SDL_FINGERMOTION, 2, 840, 290)));
    Frame();
    EXPECT_NEAR(Input::Move().z, 0.5f, 1e-5f) << "half way up the stick: half speed forward";
    EXPECT_NEAR(Input::Move().x, 0, 1e-5f);
    EXPECT_FLOAT_EQ(Input::AimDelta().x, 40 * TouchInput::kAimDegreesPerPixel);
    EXPECT_FLOAT_EQ(Input::AimDelta().y, -10 * TouchInput::kAimDegreesPerPixel);
    // Past the rim the stick gives full speed; the aim finger lifting leaves it steering.
    Handle(Finger(SDL_FINGERMOTION, 1, 340 + 300, 580));
    Handle(Finger(SDL_FINGERUP, 2, 840, 290));
    Frame();
    EXPECT_NEAR(Input::Move().x, 1, 1e-5f);
    EXPECT_FLOAT_EQ(Input::AimDelta().x, 0);
    // Near the centre it does nothing; lifted, it lets go.
    Handle(Finger(SDL_FINGERMOTION, 1, 345, 580));
    Frame();
    EXPECT_FLOAT_EQ(Input::Move().x, 0);
    Handle(Finger(SDL_FINGERUP, 1, 345, 580));
    EXPECT_EQ(touch.Stick(), std::make_pair(0.0f, 0.0f));
    EXPECT_TRUE(touch.TakeClicks().empty()) << "steering and aiming tap nothing";
}

TEST_F(TouchInputTest, FireIsHeldWhileAFingerIsOnItAndTheOtherPadsTapTheirKeys) {
    Handle(Finger(SDL_FINGERDOWN, 1, 905, 610));
    Handle(Finger(SDL_FINGERDOWN, 2, 1035, 672));
    Handle(Finger(SDL_FINGERDOWN, 3, 1095, 132));
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Fire));
    EXPECT_TRUE(touch.Held(Action::Fire));
    EXPECT_TRUE(Input::GetKeyDown(Key::Scope));
    EXPECT_TRUE(Input::GetKeyDown(Key::Weapon2));
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Fire));
    EXPECT_FALSE(Input::GetKey(Key::Scope)) << "one touch, one press";
    // A second finger on fire: fire holds until the last one lifts.
    Handle(Finger(SDL_FINGERDOWN, 4, 920, 600));
    Handle(Finger(SDL_FINGERUP, 1, 905, 610));
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Fire));
    Handle(Finger(SDL_FINGERUP, 4, 920, 600));
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Fire));
    // A tap quicker than a frame still fires in one.
    Handle(Finger(SDL_FINGERDOWN, 5, 905, 610));
    Handle(Finger(SDL_FINGERUP, 5, 905, 610));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Fire));
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Fire));
}

TEST_F(TouchInputTest, ATouchOffTheControlsOrOnAButtonTapsTheInterface) {
    Handle(Finger(SDL_FINGERDOWN, 1, 1220, 40));  // the pause control, over the aim pad
    Handle(Finger(SDL_FINGERMOTION, 1, 1230, 45));
    EXPECT_EQ(touch.Tapping(), std::make_pair(1230.0f, 45.0f)) << "the button shows pressed";
    Handle(Finger(SDL_FINGERUP, 1, 1230, 45));
    EXPECT_FALSE(touch.Tapping());
    Handle(Finger(SDL_FINGERDOWN, 2, 100, 100));
    Handle(Finger(SDL_FINGERUP, 2, 101, 100));
    Frame();
    EXPECT_FLOAT_EQ(Input::AimDelta().x, 0) << "a button is not the aim pad";
    const auto clicks = touch.TakeClicks();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FLOAT_EQ(clicks[0].pressX, 1220);
    EXPECT_FLOAT_EQ(clicks[0].releaseX, 1230);
    EXPECT_EQ(UiDrawList::ButtonAt(widgets, clicks[0].releaseX, clicks[0].releaseY), pause);
    EXPECT_FLOAT_EQ(clicks[1].pressX, 100);
}

TEST_F(TouchInputTest, WhenTheControlsGoTheirFingersLetGo) {
    Handle(Finger(SDL_FINGERDOWN, 1, 905, 610));
    Handle(Finger(SDL_FINGERDOWN, 2, 340, 500));
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::Fire));
    mobileCanvas->SetEnabled(false);  // a dialog came up
    Show();
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Fire));
    EXPECT_EQ(touch.Stick(), std::make_pair(0.0f, 0.0f));
    EXPECT_FALSE(touch.Held(Action::Move));
}

TEST_F(TouchInputTest, UnderTouchTheMouseIsAFingerAndOtherwiseItIsLeftToTheMapper) {
    TouchInput mouseTouch(true);
    mouseTouch.SetScreen(TouchControls::Collect(*world, UiLayout(1280, 720)), 1280, 720, 1);
    EXPECT_TRUE(mouseTouch.Shown());
    EXPECT_FALSE(mouseTouch.Handle(Mouse(SDL_MOUSEMOTION, 10, 10), widgets))
        << "hovering is the mapper's";
    EXPECT_TRUE(mouseTouch.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 340, 580), widgets));
    EXPECT_TRUE(mouseTouch.Handle(Mouse(SDL_MOUSEMOTION, 340, 470), widgets));
    mouseTouch.ApplyMovement();
    EXPECT_NEAR(Input::Move().z, 1, 1e-5f);
    EXPECT_TRUE(mouseTouch.Handle(Mouse(SDL_MOUSEBUTTONUP, 340, 470), widgets));
    EXPECT_FALSE(mouseTouch.Held(Action::Move));

    // Without --touch the mouse is the mapper's; the copies SDL makes of fingers are dropped,
    // and a real click hides the controls a finger showed.
    EXPECT_FALSE(Handle(Mouse(SDL_MOUSEBUTTONDOWN, 340, 580)));
    EXPECT_TRUE(Handle(Mouse(SDL_MOUSEBUTTONDOWN, 340, 580, SDL_TOUCH_MOUSEID)));
    Handle(Finger(SDL_FINGERDOWN, 1, 640, 20));
    Handle(Finger(SDL_FINGERUP, 1, 640, 20));
    EXPECT_TRUE(touch.Shown());
    EXPECT_FALSE(Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)));
    EXPECT_FALSE(touch.Shown());
    // Nor is a finger SDL makes of the mouse a finger.
    SDL_Event mouseFinger = Finger(SDL_FINGERDOWN, 9, 905, 610);
    mouseFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_TRUE(Handle(mouseFinger));
    EXPECT_FALSE(touch.Held(Action::Fire));
}

}  // namespace
