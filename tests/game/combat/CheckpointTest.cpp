#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CharterScript.h"
#include "game/combat/ObjectiveCheckPoint.h"
#include "game/combat/Checkpoint.h"
#include "game/combat/CheckpointController.h"
#include "game/combat/LookAtTargetController.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "tests/game/combat/RunnerScene.h"

namespace combat_test {
namespace {

using engine::Vector3;

class CheckpointTest : public RunnerScene {
  protected:
    // Walks from the origin along +z at 5 units per second, as a character's collider.
    engine::SceneObject* MakeWalker(const std::string& tag, bool characterBody) {
        engine::SceneObject* walker = Make("Walker");
        walker->SetTag(tag);
        walker->AddComponent<engine::CapsuleCollider>()->characterBody = characterBody;
        engine::SceneObject* route = Make("Route");
        Make("End", {0, 0, 30}, route);
        auto* path = walker->AddComponent<CharterScript>();
        // The follower gets the parent object and walks to its child "End". Thirty units at speed
        // 5 take about 6 s, inside the 10 s that WalkTo allows.
        path->pathsGiven = route;
        path->speed = 5;
        return walker;
    }

    float WalkerZ() { return world->Find("Walker")->GetTransform().Position().z; }

    void WalkTo(float z) {
        // Gives up after 600 frames, so a stuck walker fails instead of hanging the run. The
        // ASSERT leaves only this helper; the calling test carries on with its own checks.
        ASSERT_TRUE(engine::test::StepUntil(
            *world, [&] { return WalkerZ() > z; }, 60 * 10));
    }
};

TEST_F(CheckpointTest, CheckPointAdvancesTheObjectivesWhenThePlayerRunsIntoIt) {
    struct Case {
        const char* tag;
        bool progresses;
    };
    for (const Case& c : {Case{"Player", true}, Case{"Enemy", false}}) {
        SCOPED_TRACE(c.tag);
        NewWorld();
        auto* objectives = Make("MissionSystem")->AddComponent<Pexari_ObjectiveHandler>();
        // A solid collider with a kinematic body: it feels contact, it is not a trigger.
        engine::SceneObject* point = Make("CP", {0, 0, 5});
        // The box reaches from z 4.75 to 5.25, so a walker at z 8 has gone right through it.
        point->AddComponent<engine::BoxCollider>()->SetSize({3, 3, 0.5f});
        point->AddComponent<engine::Rigidbody>()->isKinematic = true;
        point->AddComponent<CheckPoint>();
        MakeWalker(c.tag, false);

        WalkTo(8);
        EXPECT_EQ(objectives->Progress, c.progresses ? 1 : 0);
        EXPECT_EQ(LogCount("checkpoint"), c.progresses ? 1 : 0);
        // Only a point that was used switches itself off; after the enemy's pass it is still there
        // for the player.
        EXPECT_EQ(point->ActiveSelf(), !c.progresses);
    }
}

TEST_F(CheckpointTest, ChainOfThreeEndsWithTheArrowHidden) {
    engine::SceneObject* chain = Make("L1_Chain");
    std::vector<engine::SceneObject*> gates;
    auto* controller = chain->AddComponent<CheckpointController>();
    for (int i = 0; i < 3; ++i) {
        // The gates stand at z 5, 10 and 15, and are added to the list in walking order, which is
        // the order the controller follows.
        engine::SceneObject* gate = Make("Gate" + std::to_string(i), {0, 0, 5.0f * (i + 1)}, chain);
        auto* trigger = gate->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->SetSize({4, 4, 1});
        controller->CheckpointsList.emplace_back(gate->AddComponent<Checkpoint>());
        gates.push_back(gate);
    }
    engine::SceneObject* arrow = Make("NavArrow", {0, 2, 0});
    auto* pointer = arrow->AddComponent<LookAtTargetController>();
    controller->Arrow = pointer;
    MakeWalker("Player", true);

    // Passing -1 matches no index and so demands that all three gates are off.
    auto onlyActive = [&](int current) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(gates[static_cast<size_t>(i)]->ActiveSelf(), i == current) << "gate " << i;
        }
    };
    Frames(1);
    onlyActive(0);
    EXPECT_EQ(pointer->Target.Get(), gates[0]);
    for (int reached = 1; reached <= 3; ++reached) {
        SCOPED_TRACE("through gate " + std::to_string(reached - 1));
        // Stops at z 6, 11 and 16. A gate is 1 unit deep, so z 6 is past the first one's far face
        // at 5.5 but well short of the second one's near face at 9.5, and one gate is passed per
        // step.
        WalkTo(5.0f * static_cast<float>(reached) + 1);
        EXPECT_EQ(controller->CheckpointId, reached);
        EXPECT_EQ(LogCount("Activate"), reached);
        if (reached < 3) {
            onlyActive(reached);
            EXPECT_EQ(pointer->Target.Get(), gates[static_cast<size_t>(reached)]);
            EXPECT_TRUE(arrow->ActiveSelf());
        }
    }
    onlyActive(-1);
    EXPECT_FALSE(arrow->ActiveSelf());
    // The controller keeps pointing at the last gate after the chain ends, but its event has no
    // listeners left, so it can no longer drive the controller.
    EXPECT_EQ(controller->CurrentCheckpoint.Get(), controller->CheckpointsList[2].Get());
    EXPECT_FALSE(controller->CheckpointsList[2]->CheckpointActivated.HasListeners());
}

TEST_F(CheckpointTest, ArrowFacesItsTarget) {
    struct Case {
        Vector3 target;
        bool smooth;
        float damping;
        float degreesAfterOneFrame;  // left between the arrow's forward and the target
    };
    // Smooth: a share of frame time x damping (0.1 here) of the remaining turn per frame.
    const Case cases[] = {{{10, 5, 0}, false, 0, 0}, {{10, 0, 0}, true, 6, 90 * (1 - 0.1f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smooth ? "smooth" : "direct");
        NewWorld();
        Make("Target", c.target);
        auto* arrow = Make("Arrow")->AddComponent<LookAtTargetController>();
        arrow->Target = world->Find("Target");
        arrow->smooth = c.smooth;
        arrow->damping = c.damping;
        // The arrow stands at the origin, so the target's normalized position is also the
        // direction to it.
        const Vector3 wanted = c.target.Normalized();
        auto degreesLeft = [&] {
            // Rounding can push the dot product of two unit vectors slightly above 1, where acos
            // returns NaN; the clamp prevents that.
            const float dot = std::clamp(arrow->GetTransform().Forward().Dot(wanted), -1.0f, 1.0f);
            return std::acos(dot) * 180 / std::numbers::pi_v<float>;
        };
        Frames(1);
        EXPECT_NEAR(degreesLeft(), c.degreesAfterOneFrame, 0.5f);
        // In the smooth case 90 degrees become 81 after one frame and 72.9 after two. After 120
        // more frames far less than a thousandth of a degree is left, so the same tolerance serves
        // both cases.
        Seconds(2);
        EXPECT_NEAR(degreesLeft(), 0, 0.5f);
    }
}

}  // namespace
}  // namespace combat_test
