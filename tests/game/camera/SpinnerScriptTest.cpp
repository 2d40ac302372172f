/*
 * Steps a SpinnerScript frame by frame and reads its effect from the world's time scale and the
 * image's fill amount. The first test finds the length of a turn from the frames at which the fill
 * drops back; the second gives the turn zero seconds.
 */
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/camera/SpinnerScript.h"
#include "tests/game/combat/RunnerScene.h"

namespace combat_test {
namespace {

class SpinnerScriptTest : public RunnerScene {
  protected:
    SpinnerScript* MakeSpinner(float seconds) {
        engine::SceneObject* object = Make("TimeReset");
        auto* spinner = object->AddComponent<SpinnerScript>();
        spinner->circularSilder = object->AddComponent<engine::Image>();
        spinner->time = seconds;
        return spinner;
    }
};

TEST_F(SpinnerScriptTest, StartPutsTheTimeScaleBackAndFillsOnceEveryTurn) {
    world->SetTimeScale(0.3f);  // a finished kill objective
    SpinnerScript* spinner = MakeSpinner(2);
    engine::Image& circle = *spinner->circularSilder;
    std::vector<int> turns;  // frames at which the circle started again
    // Starts at 1, so the near-zero fill of frame 1 already counts as a drop. With a 2-second turn
    // the drops come near frames 1, 121 and 241; the next, near 361, lies beyond the 300 frames
    // stepped.
    float last = 1;
    for (int frame = 1; frame <= 60 * 5; ++frame) {
        Frames(1);
        if (frame == 1) {
            EXPECT_FLOAT_EQ(world->TimeScale(), 1);
            EXPECT_LT(circle.FillAmount(), 0.01f);
        }
        if (circle.FillAmount() < last)
            turns.push_back(frame);
        last = circle.FillAmount();
    }
    ASSERT_EQ(turns.size(), 3u);  // the start, then two full turns
    EXPECT_NEAR(turns[1] - turns[0], 120, 1);
    EXPECT_NEAR(turns[2] - turns[1], 120, 1);
}

TEST_F(SpinnerScriptTest, TurnWithoutALengthIsReportedOnceAndStandsStill) {
    world->SetTimeScale(0);
    SpinnerScript* spinner = MakeSpinner(0);
    Frames(10);
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);
    EXPECT_FLOAT_EQ(spinner->circularSilder->FillAmount(), 0);
    // Ten frames ran, so the report is not repeated per frame.
    EXPECT_EQ(engine::EngineErrorCount(), 1u);
}

}  // namespace
}  // namespace combat_test
