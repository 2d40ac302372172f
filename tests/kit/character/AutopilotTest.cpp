// The kit's autopilot: it walks to a goal, presses a button with a gap between
// presses, shoots a target in clear view and walks round what blocks the shot,
// and stands by while another camera holds the view.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "kit/character/Autopilot.h"
#include "kit/character/AutopilotHooks.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/HitRecord.h"
#include "kit/character/PlayerController.h"
#include "kit/character/ThirdPersonCamera.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

// Stands in for both a shooting target and a button's receiver, counting hits and presses
// separately.
class AutopilotTarget : public Behaviour {
  public:
    int hits = 0;
    int presses = 0;
    void OnHit(const HitRecord&) { ++hits; }
    void Pressed() { ++presses; }
    static void Register() {
        // The names given here are the ones used at run time: "Pressed" must match the method name
        // in the button's binding, or the press would not reach the counter.
        TypeRegistry::Register<AutopilotTarget>("AutopilotTestTarget")
            .Message("OnHit", &AutopilotTarget::OnHit)
            .Handler("Pressed", &AutopilotTarget::Pressed);
    }
};

// The player at the origin with a rifle, his camera rig, and a goal the test sets.
class AutopilotTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        AutopilotTarget::Register();
        PhysicsWorld::Install(*world);
        player = world->CreateObject("Soldier");
        player->SetTag("Player");
        player->AddComponent<SphereCollider>()->SetRadius(0.4f);
        motor = player->AddComponent<CharacterMotor>();
        motor->moveSpeed = 4;
        controller = player->AddComponent<PlayerController>();
        // Slot 0 is an object without a Gun, so currentWeapon has to be 1 for the player to hold
        // the rifle.
        motor->weapons.push_back(world->CreateObject("None", player));
        motor->weapons.push_back(world->CreateObject("Rifle", player));
        motor->currentWeapon = 1;
        motor->weapons[1]->AddComponent<Gun>()->fireRate = 4;
        rig = world->CreateObject("CamRig");
        auto* camera = rig->AddComponent<ThirdPersonCamera>();
        camera->target = player;
        controller->cameraRig = rig;
        // The hook reads the fixture's goal at each call, so a test can assign a new goal between
        // two Play calls without installing the hook again.
        AutopilotHooks::goal = [this](World&) { return goal; };
        Step(*world);
    }

    void TearDown() override {
        // The installed hook captures this fixture and would outlive it, so it is cleared before
        // the fixture goes away.
        AutopilotHooks::goal = nullptr;
        KitTest::TearDown();
    }

    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The pilot acts before the world in each round, so what it decides is in place when
            // that frame runs.
            pilot.Step(*world);
            Step(*world);
        }
    }

    AutopilotTarget* Target(Vector3 at) {
        SceneObject* object = world->CreateObject("Target");
        object->GetTransform().SetPosition(at);
        object->AddComponent<SphereCollider>()->SetRadius(0.5f);
        return object->AddComponent<AutopilotTarget>();
    }

    SceneObject* player = nullptr;
    SceneObject* rig = nullptr;
    CharacterMotor* motor = nullptr;
    PlayerController* controller = nullptr;
    AutopilotGoal goal;
    Autopilot pilot;
};

TEST_F(AutopilotTest, WalksToTheGoalAndStops) {
    goal = {AutopilotGoal::Kind::Reach, nullptr, {0, 0, 6}};
    // At 60 frames a second, 6 m at 4 m/s takes 1.5 s or 90 frames, and 150 leave a second over.
    // The pilot may stop short by the controller's arriveDistance, so the check allows for that,
    // and the second Play shows that it does not creep on from there.
    Play(150);  // 6 m at 4 m/s, with time to spare
    const Vector3 at = player->GetTransform().Position();
    EXPECT_NEAR(at.z, 6, controller->arriveDistance + 0.05f);
    EXPECT_NEAR(at.x, 0, 1e-3f);
    Play(30);
    EXPECT_NEAR(player->GetTransform().Position().z, at.z, 1e-4f) << "arrived: it stands";
}

TEST_F(AutopilotTest, PressesAnInteractableButtonWithAGapBetweenPresses) {
    SceneObject* object = world->CreateObject("Play");
    auto* counter = object->AddComponent<AutopilotTarget>();
    auto* button = object->AddComponent<Button>();
    Binding press;
    press.target = counter->GetHandle();
    press.method = "Pressed";
    button->onClick.push_back(press);
    goal = {AutopilotGoal::Kind::Press, object, {}};

    // Thirty frames at one press every ten give 3. Once the button is not interactable, the
    // receiver's count and the pilot's own count both stay at 3, so the pilot does not count
    // presses it could not make.
    Play(30);
    EXPECT_EQ(counter->presses, 3) << "one press every ten frames";
    button->interactable = false;
    Play(30);
    EXPECT_EQ(counter->presses, 3);
    EXPECT_EQ(pilot.Presses(), 3);
}

TEST_F(AutopilotTest, ShootsATargetInClearViewStandingStill) {
    AutopilotTarget* target = Target({0, 1.5f, 20});
    goal = {AutopilotGoal::Kind::Shoot, target->Object(), {0, 1.5f, 20}};
    Play(60);  // one second at four shots a second
    // About four shots fit into 60 frames; asking for three leaves room for the time before the
    // first one.
    EXPECT_GE(target->hits, 3);
    EXPECT_NEAR(player->GetTransform().Position().z, 0, 1e-4f);
}

TEST_F(AutopilotTest, WalksRoundWhatBlocksTheShotInsteadOfFiringIntoIt) {
    AutopilotTarget* target = Target({0, 1.5f, 20});
    SceneObject* wall = world->CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 1.5f, 10});
    // The wall spans x from -3 to 3 and z from 9.5 to 10.5, right across the line from player to
    // target. In 30 frames the player covers at most 2 m, so he is still well short of it when the
    // checks run, and a z above 1 shows that he walks instead of waiting.
    wall->AddComponent<BoxCollider>()->SetSize({6, 6, 1});
    goal = {AutopilotGoal::Kind::Shoot, target->Object(), {0, 1.5f, 20}};
    Play(30);
    EXPECT_EQ(target->hits, 0);
    EXPECT_GT(player->GetTransform().Position().z, 1) << "it walks at the target";
}

TEST_F(AutopilotTest, StandsByWhileAnotherCameraHoldsTheView) {
    AutopilotTarget* target = Target({0, 1.5f, 20});
    goal = {AutopilotGoal::Kind::Shoot, target->Object(), {0, 1.5f, 20}};
    // Switching the rig off takes the view away from the player's camera. Both kinds of goal are
    // then tried, since shooting and walking must each hold still: 30 frames would otherwise allow
    // about two shots or 2 m of walking.
    rig->SetActive(false);
    Play(30);
    EXPECT_EQ(target->hits, 0);
    goal = {AutopilotGoal::Kind::Reach, nullptr, {0, 0, 6}};
    Play(30);
    EXPECT_NEAR(player->GetTransform().Position().z, 0, 1e-4f);
}

}  // namespace
}  // namespace engine::test
