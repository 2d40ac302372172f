// The game controller as the engine's input, through SDL's game-controller API with SDL's
// virtual pad plugged in and out: the sticks' response, play, the menus, and letting go of
// what a pad held once it is pulled out.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "frontend/GamepadInput.h"
#include "frontend/VirtualGamepad.h"

namespace {

using engine::Input;
using engine::Key;
using nlohmann::json;

class GamepadInputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }

    // The pad's hands: each entry one event of an events file, done by the next frame.
    void Do(const json& events) {
        for (const json& event : events) {
            VirtualGamepad::Actions actions;
            ASSERT_EQ(VirtualGamepad::Parse(event, actions), std::nullopt) << event;
            virtualPad.Queue(actions);
        }
        while (virtualPad.Queued() > 0) Frame();
        Frame();
    }

    void Frame() {
        ASSERT_EQ(virtualPad.Step(), std::nullopt);
        SDL_Event event;
        while (SDL_PollEvent(&event)) pad.Handle(event);
        pad.Apply(playing);
        Input::BeginFrame();
    }

    GamepadInput pad;
    VirtualGamepad virtualPad;
    bool playing = true;
};

TEST_F(GamepadInputTest, AStickGivesNothingInItsDeadZoneAndFineControlNearItsCentre) {
    struct Case {
        Sint16 x, y;
        float shapedX, shapedY;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {5000, 0, 0, 0},  // 0.15 of the throw: the dead zone
        {0, -5000, 0, 0},
        {32767, 0, 1, 0},  // full throw
        {-32768, 0, -1, 0},
        {0, 19660, 0, 0.262f},             // 0.6: past the dead zone 0.51, squared
        {32767, 32767, 0.7071f, 0.7071f},  // a corner is no faster than full throw
    };
    for (const Case& c : cases) {
        const GamepadInput::Stick s = GamepadInput::Shape(c.x, c.y);
        EXPECT_NEAR(s.x, c.shapedX, 2e-3) << c.x << ", " << c.y;
        EXPECT_NEAR(s.y, c.shapedY, 2e-3) << c.x << ", " << c.y;
    }
    EXPECT_FLOAT_EQ(GamepadInput::Trigger(0), 0);
    EXPECT_FLOAT_EQ(GamepadInput::Trigger(32767), 1);
}

TEST_F(GamepadInputTest, APadPluggedInPlaysAndPulledOutLetsGoOfWhatItHeld) {
    EXPECT_EQ(pad.Connected(), 0u);
    Do({{{"pad", "attach"}}});
    ASSERT_EQ(pad.Connected(), 1u) << "opened as a controller on its arrival";

    Do({{{"pad", "leftx"}, {"value", 1}},
        {{"pad", "lefty"}, {"value", -1}},
        {{"pad", "rightx"}, {"value", -1}},
        {{"pad", "righttrigger"}, {"value", 1}}});
    EXPECT_TRUE(Input::GetKey(Key::Fire));
    EXPECT_NEAR(Input::Move().x, 0.7071f, 1e-3) << "right and forward, no faster than one";
    EXPECT_NEAR(Input::Move().z, 0.7071f, 1e-3);
    EXPECT_FLOAT_EQ(Input::AimRate().x, -1);

    // The trigger half let back still fires; below the release point it stops.
    Do({{{"pad", "righttrigger"}, {"value", 0.4}}});
    EXPECT_TRUE(Input::GetKey(Key::Fire));
    Do({{{"pad", "righttrigger"}, {"value", 0.2}}});
    EXPECT_FALSE(Input::GetKey(Key::Fire));

    Do({{{"pad", "righttrigger"}, {"value", 1}}, {{"pad", "x"}, {"down", true}}});
    ASSERT_TRUE(Input::GetKey(Key::Fire));
    ASSERT_TRUE(Input::GetKey(Key::Reload));
    Do({{{"pad", "detach"}}});
    EXPECT_EQ(pad.Connected(), 0u);
    EXPECT_FALSE(Input::GetKey(Key::Fire)) << "its release would never come";
    EXPECT_FALSE(Input::GetKey(Key::Reload));
    EXPECT_FLOAT_EQ(Input::AimRate().x, 0);

    // Plugged in again, it plays again.
    Do({{{"pad", "attach"}}, {{"pad", "righttrigger"}, {"value", 1}}});
    EXPECT_EQ(pad.Connected(), 1u);
    EXPECT_TRUE(Input::GetKey(Key::Fire));
}

TEST_F(GamepadInputTest, InPlayTheButtonsAreTheGamesAndStartIsTheBackKeyButBIsNot) {
    Do({{{"pad", "attach"}}});
    Do({{{"pad", "rightshoulder"}}});
    // A tap: down one frame, up the next; Do's frames have seen it through.
    Do({{{"pad", "leftshoulder"}, {"down", true}}});
    EXPECT_FALSE(Input::GetKeyDown(Key::WeaponNext)) << "seen a frame long, frames ago";
    Do({{{"pad", "lefttrigger"}, {"value", 1}}, {{"pad", "a"}, {"down", true}}});
    EXPECT_TRUE(Input::GetKey(Key::Jump));
    EXPECT_TRUE(pad.TakeMenuCommands().empty()) << "A jumps in play";
    Do({{{"pad", "b"}}});
    EXPECT_FALSE(pad.TakeBack()) << "B does nothing in play";
    Do({{{"pad", "start"}}});
    EXPECT_TRUE(pad.TakeBack());
    EXPECT_FALSE(pad.TakeBack()) << "taken once";
}

TEST_F(GamepadInputTest, ThePadsButtonsReachTheEngineAsTapsForOneFrame) {
    Do({{{"pad", "attach"}}});
    VirtualGamepad::Actions actions;
    ASSERT_EQ(VirtualGamepad::Parse({{"pad", "rightshoulder"}}, actions), std::nullopt);
    virtualPad.Queue(actions);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::WeaponNext));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::WeaponNext));
    actions.clear();
    ASSERT_EQ(VirtualGamepad::Parse({{"pad", "lefttrigger"}, {"value", 1}}, actions), std::nullopt);
    virtualPad.Queue(actions);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Scope)) << "one pull, one tap of the scope";
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Scope)) << "held, not pulled again";
}

TEST_F(GamepadInputTest, InTheMenusTheDpadAndTheStickMoveTheFocusAndAPresses) {
    playing = false;
    Do({{{"pad", "attach"}}});
    Do({{{"pad", "dpdown"}}, {{"pad", "dpleft"}}, {{"pad", "a"}}});
    EXPECT_EQ(pad.TakeMenuCommands(),
              (std::vector<MenuCommand>{MenuCommand::Down, MenuCommand::Left, MenuCommand::Press}));
    // The stick moves the focus once per push: held, it waits to come back first.
    Do({{{"pad", "leftx"}, {"value", 0.9}}});
    Do({{{"pad", "leftx"}, {"value", 1}}});
    Do({{{"pad", "leftx"}, {"value", 0.1}}});
    Do({{{"pad", "lefty"}, {"value", -0.8}}});
    EXPECT_EQ(pad.TakeMenuCommands(),
              (std::vector<MenuCommand>{MenuCommand::Right, MenuCommand::Up}));
    EXPECT_EQ(Input::Move().SqrMagnitude(), 0) << "the stick walks nobody in the menus";
    Do({{{"pad", "b"}}});
    EXPECT_TRUE(pad.TakeBack());
}

TEST_F(GamepadInputTest, TheDpadOrTheStickHeldOneWayMovesTheFocusAgainAndAgain) {
    playing = false;
    Do({{{"pad", "attach"}}});
    auto countHeldFor = [&](int frames) {
        pad.TakeMenuCommands();
        for (int i = 0; i < frames; ++i) Frame();
        return pad.TakeMenuCommands().size();
    };
    VirtualGamepad::Actions hold;
    ASSERT_EQ(VirtualGamepad::Parse({{"pad", "dpdown"}, {"down", true}}, hold), std::nullopt);
    virtualPad.Queue(hold);
    const int delay = GamepadInput::kRepeatDelayFrames;
    const int every = GamepadInput::kRepeatEveryFrames;
    EXPECT_EQ(countHeldFor(delay - 1), 1u) << "the press alone until the delay is up";
    EXPECT_EQ(countHeldFor(3 * every), 3u) << "then one every so many frames";
    Do({{{"pad", "dpdown"}, {"down", false}}});
    EXPECT_EQ(countHeldFor(2 * delay), 0u) << "let go";

    Do({{{"pad", "leftx"}, {"value", -1}}});
    EXPECT_EQ(pad.TakeMenuCommands(), std::vector<MenuCommand>{MenuCommand::Left});
    EXPECT_GE(countHeldFor(delay + every), 1u);
    EXPECT_EQ(pad.TakeMenuCommands(), std::vector<MenuCommand>{});
    Do({{{"pad", "leftx"}, {"value", 0}}});
    EXPECT_EQ(countHeldFor(2 * delay), 0u);

    // A stick held over from play moves nothing until it has come back.
    playing = true;
    Do({{{"pad", "lefty"}, {"value", 1}}});
    playing = false;
    EXPECT_EQ(countHeldFor(2 * delay), 0u);
}

TEST(VirtualGamepadTest, EventsNameTheButtonsAndAxesOfSdlsControllers) {
    struct Case {
        const char* event;
        const char* error;
    };
    const Case cases[] = {
        {R"({"pad": "attach"})", nullptr},
        {R"({"pad": "dpup", "down": true})", nullptr},
        {R"({"pad": "lefttrigger", "value": 0.5})", nullptr},
        {R"({"pad": 3})", "\"pad\" must be \"attach\", \"detach\", a button or an axis name"},
        {R"({"pad": "z"})", "unknown pad button or axis \"z\""},
        {R"({"pad": "a", "down": 1})", "\"down\" must be true or false"},
        {R"({"pad": "leftx"})", "the axis \"leftx\" needs a \"value\""},
        {R"({"pad": "leftx", "value": 1.5})", "\"value\" of \"leftx\" must lie in -1..1"},
        {R"({"pad": "righttrigger", "value": -0.5})",
         "\"value\" of \"righttrigger\" must lie in 0..1"},
    };
    for (const Case& c : cases) {
        VirtualGamepad::Actions actions;
        const auto error = VirtualGamepad::Parse(json::parse(c.event), actions);
        EXPECT_EQ(error.value_or("(none)"), c.error ? c.error : "(none)") << c.event;
    }
    VirtualGamepad pad;
    VirtualGamepad::Actions actions;
    ASSERT_EQ(VirtualGamepad::Parse(json::parse(R"({"pad": "a"})"), actions), std::nullopt);
    pad.Queue(actions);
    EXPECT_EQ(pad.Step().value_or("(none)"), "a pad button pressed before the pad was attached");
}

}  // namespace
