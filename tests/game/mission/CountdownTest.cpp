/*
 * Checks the countdown in three ways: the time formatter alone, the text on the canvas as frames
 * pass, and the dialog that opens when time runs out. Scene tests set their options before
 * loading, then step time and compare the shown text with timeToCompleteLevel. Two kinds of stop
 * are told apart: a dialog holding the time scale, which resuming undoes, and Pasue, which lasts
 * until another scene is loaded.
 */
#include <string>

#include "tests/game/mission/ControllerTestScene.h"

namespace mission_test {
namespace {

class CountdownTest : public MissionScene {
  protected:
    std::string Shown() { return Obj("Canvas/Clock")->GetComponent<engine::Text>()->text; }
};

TEST(CountdownClock, Format) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut, not rounded, so 59.99 shows 00:59. Negative values show as zero, and the
    // minutes get a leading 0 whatever their width, so 600 gives 010:00.
    const Case cases[] = {
        {60, "01:00"},     {59.99f, "00:59"}, {59.5f, "00:59"}, {9.5f, "00:09"},
        {10, "00:10"},     {0, "00:00"},      {125, "02:05"},   {600, "010:00"},
        {-0.01f, "00:00"}, {-0.9f, "00:00"},  {3599, "059:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeController::ClockText(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(CountdownTest, ShowsTheValueEachFrameBegan) {
    options.allowance = 60;
    Load(1);  // before Play the clock runs the scene's own allowance
    EXPECT_EQ(Shown(), "01:00");
    Seconds(0.5);
    EXPECT_EQ(Shown(), "00:59");
    // 31 frames of 1/60 s are gone: the first one, run by the load, and the 30 of the half second.
    EXPECT_NEAR(Clock().timeToCompleteLevel, 60 - 31.0 / 60, 1e-4);
}

TEST_F(CountdownTest, TimeUpOpensOnceAndTheClockRestsAtZero) {
    options.allowance = 0.5f;
    engine::PrefStore::SetInt("EnableDelayForbuttonsOnDialogs", 1);
    Load(1);
    Seconds(0.6);
    EXPECT_TRUE(Active("Canvas/TimeUp"));
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0);
    EXPECT_FALSE(Obj("Outer")->GetComponent<engine::Animator>()->Enabled());
    // Time runs again here, so a clock that still counted would fall far below zero and log again.
    world->SetTimeScale(1);
    Seconds(2);
    EXPECT_EQ(LogCount("Mission TimeUPPP"), 1);
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_LT(Clock().timeToCompleteLevel, 0);
    EXPECT_GT(Clock().timeToCompleteLevel, -0.1f);
}

TEST_F(CountdownTest, NegativeAllowanceOpensTimeUpInTheFirstFrame) {
    options.allowance = -1;
    Load(1);
    EXPECT_TRUE(Active("Canvas/TimeUp"));
    // Exactly -1, because nothing more is taken off a value already below zero.
    EXPECT_FLOAT_EQ(Clock().timeToCompleteLevel, -1);
}

TEST_F(CountdownTest, StandsStillWhileADialogHoldsTime) {
    LoadAndPlay(5);
    Seconds(1);
    Controller().OnTapPause();
    // The text lags the value by a frame, so one more frame lets it settle before it is recorded.
    Frames(1);
    const std::string shown = Shown();
    const float left = Clock().timeToCompleteLevel;
    Seconds(10);
    EXPECT_EQ(Shown(), shown);
    EXPECT_FLOAT_EQ(Clock().timeToCompleteLevel, left);
    Controller().OnTapResume();
    Seconds(1);
    EXPECT_LT(Clock().timeToCompleteLevel, left - 0.9f);
}

TEST_F(CountdownTest, PasueStopsTheClockForTheRestOfTheScene) {
    LoadAndPlay(1);
    Clock().Pasue();
    EXPECT_TRUE(Active("Canvas/Paused"));
    EXPECT_FALSE(Active("Canvas/PauseBtn"));
    EXPECT_FALSE(Active("Canvas/GameControls"));
    EXPECT_FALSE(Active("Canvas/Zoom"));
    EXPECT_FLOAT_EQ(world->TimeScale(), 0);

    Controller().OnTapResume();
    // Resuming has brought back the time scale, but the clock must not move with it.
    const float left = Clock().timeToCompleteLevel;
    Seconds(3);
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);
    EXPECT_FLOAT_EQ(Clock().timeToCompleteLevel, left);

    Load(1);  // a new scene runs the clock again
    const float start = Clock().timeToCompleteLevel;
    Seconds(1);
    EXPECT_LT(Clock().timeToCompleteLevel, start - 0.9f);
}

}  // namespace
}  // namespace mission_test
