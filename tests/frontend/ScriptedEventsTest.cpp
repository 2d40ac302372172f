// The window's scripted input: SDL events by mark name, and clear errors for a bad file.

#include <gtest/gtest.h>

#include "frontend/ScriptedEvents.h"

namespace {

using nlohmann::json;

TEST(ScriptedEvents, EachKindBecomesItsSdlEvents) {
    ScriptedEvents events;
    ASSERT_FALSE(events.Parse(json::parse(R"({
        "walk": [{"key": "W", "down": true}, {"motion": [12, -3]}],
        "tap": [{"key": "Escape"}, {"button": "right", "down": false, "at": [5, 6]}],
        "blur": [{"focus": "lost"}],
        "touch": [{"finger": 2, "down": true, "at": [0.25, 0.5]}, {"finger": 2, "at": [0.3, 0.5]},
                  {"finger": 2, "down": false, "at": [0.3, 1]}]
    })"),
                              "events.json"));
    const auto& walk = events.At("walk");
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0].type, SDL_KEYDOWN);
    EXPECT_EQ(walk[0].key.keysym.scancode, SDL_SCANCODE_W);
    EXPECT_EQ(walk[1].type, SDL_MOUSEMOTION);
    EXPECT_EQ(walk[1].motion.xrel, 12);
    EXPECT_EQ(walk[1].motion.yrel, -3);
    const auto& tap = events.At("tap");
    ASSERT_EQ(tap.size(), 3u) << "a key without \"down\" is pressed and released";
    EXPECT_EQ(tap[0].type, SDL_KEYDOWN);
    EXPECT_EQ(tap[1].type, SDL_KEYUP);
    EXPECT_EQ(tap[1].key.keysym.scancode, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(tap[2].type, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(tap[2].button.button, SDL_BUTTON_RIGHT);
    EXPECT_EQ(tap[2].button.x, 5);
    EXPECT_EQ(tap[2].button.y, 6);
    ASSERT_EQ(events.At("blur").size(), 1u);
    EXPECT_EQ(events.At("blur")[0].window.event, SDL_WINDOWEVENT_FOCUS_LOST);
    const auto& touch = events.At("touch");
    ASSERT_EQ(touch.size(), 3u);
    EXPECT_EQ(touch[0].type, SDL_FINGERDOWN);
    EXPECT_EQ(touch[1].type, SDL_FINGERMOTION);
    EXPECT_EQ(touch[2].type, SDL_FINGERUP);
    EXPECT_EQ(touch[1].tfinger.fingerId, 2);
    EXPECT_FLOAT_EQ(touch[1].tfinger.x, 0.3f);
    EXPECT_FLOAT_EQ(touch[1].tfinger.y, 0.5f);
    EXPECT_FLOAT_EQ(touch[2].tfinger.y, 1.0f);
    EXPECT_TRUE(events.At("elsewhere").empty());
}

TEST(ScriptedEvents, ABadEventIsNamedByFileMarkAndPlace) {
    struct Case {
        const char* document;
        const char* error;
    };
    const Case cases[] = {
        {R"([])", "events.json: expected an object of mark names to event lists"},
        {R"({"m": {}})", "events.json: \"m\": expected a list of events"},
        {R"({"m": [{"key": "W"}, {"key": "NoSuchKey"}]})",
         "events.json: \"m\" event 2: unknown key \"NoSuchKey\""},
        {R"({"m": [{"button": "middle", "down": true}]})",
         "events.json: \"m\" event 1: \"button\" must be \"left\" or \"right\""},
        {R"({"m": [{"button": "left"}]})",
         "events.json: \"m\" event 1: a button event needs \"down\""},
        {R"({"m": [{"motion": [1.5, 0]}]})",
         "events.json: \"m\" event 1: \"motion\" must be [dx, dy] in whole pixels"},
        {R"({"m": [{"focus": "away"}]})",
         "events.json: \"m\" event 1: \"focus\" must be \"lost\" or \"gained\""},
        {R"({"m": [{"finger": -1, "down": true, "at": [0, 0]}]})",
         "events.json: \"m\" event 1: \"finger\" must be a whole number from 0"},
        {R"({"m": [{"finger": 1, "down": true, "at": [640, 360]}]})",
         "events.json: \"m\" event 1: a finger needs \"at\": [x, y], each 0..1 across the window"},
        {R"({"m": [{"finger": 1}]})",
         "events.json: \"m\" event 1: a finger needs \"at\": [x, y], each 0..1 across the window"},
        {R"({"m": [{"jump": true}]})",
         "events.json: \"m\" event 1: expected one of \"key\", \"motion\", \"button\", "
         "\"finger\", \"focus\", \"pad\""},
    };
    for (const Case& c : cases) {
        ScriptedEvents events;
        EXPECT_EQ(events.Parse(json::parse(c.document), "events.json").value_or("(none)"), c.error)
            << c.document;
    }
}

// The pad's events are not SDL events: they go to the virtual pad, in their order, and a
// bad one is named like any other.
TEST(ScriptedEvents, PadEventsGoToTheVirtualPadInOrder) {
    ScriptedEvents events;
    ASSERT_EQ(events.Parse(json::parse(R"({"m": [{"pad": "attach"}, {"key": "W"},
                                                 {"pad": "a"}, {"pad": "leftx", "value": -1}]})"),
                           "events.json"),
              std::nullopt);
    EXPECT_EQ(events.At("m").size(), 2u) << "W pressed and released";
    using Kind = VirtualGamepad::Action::Kind;
    std::vector<Kind> kinds;
    for (const VirtualGamepad::Action& a : events.PadAt("m")) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Attach, Kind::Button, Kind::NextFrame, Kind::Button,
                                        Kind::NextFrame, Kind::Axis}));
    EXPECT_EQ(events.PadAt("m").back().value, -32767);
    EXPECT_TRUE(events.PadAt("other").empty());
    EXPECT_EQ(events.Parse(json::parse(R"({"n": [{"key": "W"}, {"pad": "zz"}]})"), "events.json")
                  .value_or("(none)"),
              "events.json: \"n\" event 2: unknown pad button or axis \"zz\"");
}

}  // namespace
