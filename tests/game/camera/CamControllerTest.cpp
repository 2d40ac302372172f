/*
 * Runs a level's opening camera walk frame by frame. camcontroller points the follow camera at one
 * point per frame, then hands over to the main camera, shows the Play button and stops time. The
 * setup order matters: the walk object stays inactive until its fields are filled and is switched
 * on only after a first frame.
 */
#include <string>
#include <vector>

#include "game/camera/camcontroller.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/state/GlobalScripts.h"
#include "kit/camera/SmoothFollowCamera.h"
#include "tests/game/combat/RunnerScene.h"

namespace combat_test {
namespace {

class CamControllerTest : public RunnerScene {};

TEST_F(CamControllerTest, WalkPassesOnePointPerFrameThenWaitsForPlay) {
    GlobalScripts::CurrLevelIndex = 3;
    engine::SceneObject* hud = Make("HUD");
    hud->SetTag("UI");
    // None of the walk's fields set below refers to this controller, yet the walk has to bring up
    // its PlayButton.
    auto* controller = hud->AddComponent<Kq27_Game_Controller>();
    engine::SceneObject* play = Make("PlayButton");
    controller->PlayButton = play;
    engine::SceneObject* mainCam = Make("PlayerCamRig", {}, nullptr, false);

    engine::SceneObject* walkObject = Make("L0_Walk", {}, nullptr, false);
    auto* walk = walkObject->AddComponent<camcontroller>();
    engine::SceneObject* walkCam = Make("WalkCam", {}, walkObject);
    auto* follow = walkCam->AddComponent<SmoothFollowCamera>();
    std::vector<engine::SceneObject*> points;
    for (int i = 0; i < 3; ++i) {
        points.push_back(Make("Point" + std::to_string(i), {0, 0, 10.0f * i}));
        walk->camposition.emplace_back(points.back());
    }
    walk->Maincam = mainCam;
    walk->introcam = walkCam;
    walk->campoint = Make("CamPoint");
    Frames(1);

    walkObject->SetActive(true);  // the level's start list switches the walk on
    // Frame i aims at point i and leaves num at i + 1, so num is 3 when the loop ends.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(follow->target.Get(), points[static_cast<size_t>(i)]);
        EXPECT_EQ(walk->num, i + 1);
        EXPECT_FALSE(play->ActiveSelf());
        EXPECT_FLOAT_EQ(world->TimeScale(), 1);
    }
    EXPECT_EQ(walk->currentLevel, 3);
    // With num at 3, past the last index 2, the fourth frame does the handover and puts num back
    // to 0.
    Frames(1);
    EXPECT_TRUE(mainCam->ActiveSelf());
    EXPECT_FALSE(walkCam->ActiveSelf());
    EXPECT_EQ(walk->num, 0);
    EXPECT_TRUE(play->ActiveSelf());
    EXPECT_FLOAT_EQ(world->TimeScale(), 0);

    // The game waits for Play: nothing walks on.
    Frames(30);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0);
    // Since num is back at 0, a walk still running would have moved the target to point 0.
    EXPECT_EQ(follow->target.Get(), points[2]);

    walk->lastcam();
    EXPECT_TRUE(walkCam->ActiveSelf());
    EXPECT_EQ(follow->target.Get(), walk->campoint.Get());
}

}  // namespace
}  // namespace combat_test
