/*
 * Runs a camera fly-through over a row of points and checks when each point takes over, when the
 * intro ends and what it switches on and off. BuildIntro sets up a three-level mission at level 1
 * and runs the first frame, which starts the intro. The tests then step the world and read the
 * intro's index and running total and the follow camera's target. The end shows in the intro's own
 * object going inactive, and after it the first objective starts.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/mission/LevelIntro.h"
#include "kit/camera/SmoothFollowCamera.h"
#include "tests/game/mission/ObjectivesFixture.h"

namespace mission_test {
namespace {

using engine::Quaternion;

// The names mislead: After is the culling mask while the intro runs, and Before is the one set
// when it ends. The two values must differ for the tests to tell them apart.
constexpr int32_t kBefore = 1;
constexpr int32_t kAfter = 4;
constexpr double kFrame = engine::test::kFrameStep;

class LevelIntroTest : public ObjectivesTest {
  protected:
    /// A level whose first objective switches `briefed` on, and an intro over
    /// points with `delays`, each point turned a further 30 degrees.
    void BuildIntro(const std::vector<float>& delays, float delay, bool dontRotate = false) {
        // Starts inactive, so finding it active later proves that the first objective of level 1
        // has begun.
        briefed = Place("Briefed");
        std::vector<Level> levels = Filler(3);
        levels[1].All = {Make(ObjectiveTypes::Secure, {Placed(briefed)})};
        // The callback runs inside the same build, after the controller and camera rig are made
        // and before the first frame. It can therefore use their pointers, and the intro has its
        // fields when it starts.
        Build(std::move(levels), 1, {}, [&] {
            play = world->CreateObject("Play");
            controller->PlayButton = play;
            mainCam = camera->Object()->AddComponent<engine::Camera>();
            cam = world->CreateObject("IntroCam");
            follow = cam->AddComponent<SmoothFollowCamera>();
            follow->SetEnabled(false);  // only its target matters here, not its motion
            cam->SetActive(false);
            overlay = Place("Overlay");
            SceneObject* introObject = world->CreateObject("Intro");
            intro = introObject->AddComponent<LevelIntro>();
            intro->MainCam = mainCam;
            intro->Before = kBefore;
            intro->After = kAfter;
            intro->Cam = cam;
            intro->ToEnable = {overlay};
            intro->DontRotate = dontRotate;
            intro->delay = delay;
            for (size_t i = 0; i < delays.size(); ++i) {
                SceneObject* point = Place("Point" + std::to_string(i));
                point->GetTransform().SetRotation(Quaternion::Euler(0, 30.0f * (i + 1), 0));
                points.push_back(point);
                intro->CamDummies.push_back({point, delays[i]});
            }
        });
    }
    // The intro switches its own object off when it ends, so the active flag is enough to tell.
    bool Running() const { return intro->Object()->ActiveSelf(); }
    float CamYaw() const { return cam->GetTransform().Rotation().EulerAngles().y; }

    SceneObject* briefed = nullptr;
    SceneObject* play = nullptr;
    SceneObject* cam = nullptr;
    SceneObject* overlay = nullptr;
    SmoothFollowCamera* follow = nullptr;
    engine::Camera* mainCam = nullptr;
    LevelIntro* intro = nullptr;
    std::vector<SceneObject*> points;
};

struct TimingCase {
    std::vector<float> delays;
    float configured;
    float used;
};

// The fly-through plays `delay` seconds (raised to the points' total + 1 when
// shorter) from its start; the switches come at the running sums of the delays.
TEST_F(LevelIntroTest, SwitchesComeAtTheRunningSumsAndTheIntroEndsAfterItsDelay) {
    // Points of 2 + 2 + 2 = 6 s do not fit into 5, so 7 is used; 3 + 2 = 5 s fit into 6, which
    // stays. A single point does not raise the delay: 4 s against 3 leaves 3.
    const TimingCase cases[] = {
        {{2, 2, 2}, 5, 7},       {{2, 3, 2}, 0, 8}, {{3, 2}, 6, 6},
        {{2.5f, 2, 2}, 0, 7.5f}, {{4}, 3, 3},       {{0}, 0, 0},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE("configured delay " + std::to_string(c.configured) + ", " +
                     std::to_string(c.delays.size()) + " points");
        // Each case needs a world of its own, so the fixture is torn down and set up by hand
        // inside one test.
        TearDown();
        SetUp();
        // These pointers lead into the world just destroyed, and BuildIntro only appends.
        points.clear();
        BuildIntro(c.delays, c.configured);
        EXPECT_FLOAT_EQ(intro->delay, c.used);
        EXPECT_EQ(intro->IsInvoking("SwitchDummy"), c.delays.size() >= 2);
        ASSERT_TRUE(Running()) << "the first frame only starts it";

        std::vector<double> switches;
        double ended = -1;
        int32_t index = intro->index;
        // The time limit stops the loop if the intro never ends; `ended` then stays -1 and fails
        // the checks below.
        while (Running() && world->GameTime() < c.used + 1) {
            engine::test::Step(*world);
            if (intro->index != index) {
                index = intro->index;
                switches.push_back(world->GameTime());
            }
            if (!Running())
                ended = world->GameTime();
        }

        // Every point but the first takes over at its running sum; the last
        // scheduled call finds no further point.
        ASSERT_EQ(switches.size(), c.delays.size() - 1);
        // For delays 2, 3, 2 the switches are due at 2 and 5 s. Each may be seen up to one frame
        // late, because the index is read only after a whole step.
        float sum = 0;
        for (size_t i = 0; i + 1 < c.delays.size(); ++i) {
            sum += c.delays[i];
            EXPECT_GE(switches[i], sum - 1e-6);
            EXPECT_LT(switches[i], sum + kFrame + 1e-6);
        }
        EXPECT_FALSE(intro->IsInvoking("SwitchDummy"));
        // Started in the first frame, so it ends `used` seconds after that frame.
        EXPECT_GE(ended, c.used + kFrame - 1e-6);
        EXPECT_LT(ended, c.used + 2 * kFrame + 1e-6);
    }
}

TEST_F(LevelIntroTest, OnePointWithNoDelayEndsInTheNextFrame) {
    BuildIntro({0}, 0);
    EXPECT_TRUE(Running());
    EXPECT_FALSE(briefed->ActiveSelf());
    // Even a delay of 0 does not end the intro in the frame that starts it; the end needs one more
    // step.
    engine::test::Step(*world);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(briefed->ActiveSelf());
}

TEST_F(LevelIntroTest, TheCameraFollowsEachPointThenHandsOverToPlay) {
    BuildIntro({2, 2, 2}, 5, true);
    EXPECT_EQ(mainCam->cullingMask, kAfter);
    EXPECT_EQ(follow->target.Get(), points[0]);
    EXPECT_NEAR(CamYaw(), 30, 1e-3);
    EXPECT_TRUE(cam->ActiveSelf());
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(points[0]->ActiveSelf());
    EXPECT_FALSE(points[1]->ActiveSelf());
    // The index names the next point to take over, so it is already 1 while the camera follows
    // point 0. Cdelay is the sum of the three delays.
    EXPECT_EQ(intro->index, 1);
    EXPECT_FLOAT_EQ(intro->Cdelay, 6);

    // The steps land just past or just short of each event: 2.05 and 4.05 s follow the switches at
    // 2 and 4, 6.85 s comes before the end at 7, and the last 0.2 s passes it.
    engine::test::StepSeconds(*world, 2.05);
    EXPECT_EQ(follow->target.Get(), points[1]);
    EXPECT_NEAR(CamYaw(), 60, 1e-3);
    EXPECT_TRUE(points[1]->ActiveSelf());
    EXPECT_TRUE(points[0]->ActiveSelf()) << "earlier points stay on until the end";
    engine::test::StepSeconds(*world, 2);
    EXPECT_EQ(follow->target.Get(), points[2]);
    EXPECT_NEAR(CamYaw(), 90, 1e-3);

    engine::test::StepSeconds(*world, 2.8);  // 6.85 s
    EXPECT_TRUE(Running());
    // Neither the game state nor the objective may move while the fly-through is still running.
    EXPECT_EQ(controller->State, GameStates::None);
    EXPECT_FALSE(briefed->ActiveSelf());

    engine::test::StepSeconds(*world, 0.2);
    EXPECT_FALSE(Running());
    EXPECT_EQ(mainCam->cullingMask, kBefore);
    EXPECT_FALSE(cam->ActiveSelf());
    EXPECT_FALSE(overlay->ActiveSelf());
    for (SceneObject* point : points) EXPECT_FALSE(point->ActiveSelf());
    EXPECT_TRUE(briefed->ActiveSelf()) << "the first objective has started";
    EXPECT_EQ(controller->State, GameStates::Start);
    EXPECT_TRUE(play->ActiveSelf());
}

TEST_F(LevelIntroTest, WithoutDontRotateTheCameraKeepsItsRotation) {
    BuildIntro({2, 2}, 0);
    // The flag works against its name: the camera takes each point's yaw when DontRotate is true,
    // and keeps its own when it is false, although its target still changes.
    EXPECT_NEAR(CamYaw(), 0, 1e-3);
    engine::test::StepSeconds(*world, 2.05);
    EXPECT_EQ(follow->target.Get(), points[1]);
    EXPECT_NEAR(CamYaw(), 0, 1e-3);
}

TEST_F(LevelIntroTest, EnablingAgainSchedulesFromTheRunningTotal) {
    BuildIntro({2, 2}, 0);
    // The delay was raised to 2 + 2 + 1 = 5 s, so 6 s is past the end.
    engine::test::StepSeconds(*world, 6);
    ASSERT_FALSE(Running());

    intro->Object()->SetActive(true);
    // The first run left the total at 4, and the second adds 2 + 2 to reach 8. The new switches
    // count from that 4, so the first one is due at 4 + 2 = 6 s, between the two steps below.
    EXPECT_FLOAT_EQ(intro->Cdelay, 8) << "never reset";
    EXPECT_EQ(intro->index, 1);
    EXPECT_EQ(follow->target.Get(), points[0]);
    engine::test::StepSeconds(*world, 2.05);
    EXPECT_EQ(intro->index, 1) << "the first switch is now 6 s away";
    engine::test::StepSeconds(*world, 4);
    EXPECT_EQ(intro->index, 2);
}

}  // namespace
}  // namespace mission_test
