// The kit's player controller: movement relative to the camera's yaw, aim
// turning the camera, fire while held with weapon selection by key, the
// autopilot's calls, and the pause gate.

#include <string>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "kit/character/AIController.h"
#include "kit/character/AimAssist.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/HitRecord.h"
#include "kit/character/PlayerController.h"
#include "kit/character/ThirdPersonCamera.h"
#include "kit/weapons/RocketLauncher.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

class HitCounter : public Behaviour {
  public:
    int hits = 0;
    void OnHit(const HitRecord&) { ++hits; }
    static void Register() {
        TypeRegistry::Register<HitCounter>("PlayerControllerTestHitCounter")
            .Message("OnHit", &HitCounter::OnHit);
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The player at the origin with weapons [none, rifle, sniper, RPG] and a level
// camera rig following him.
class PlayerControllerTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        HitCounter::Register();
        PhysicsWorld::Install(*world);
        player = world->CreateObject("Soldier");
        player->SetTag("Player");
        motor = player->AddComponent<CharacterMotor>();
        motor->moveSpeed = 4;
        controller = player->AddComponent<PlayerController>();
        for (const char* name : {"None", "Rifle", "Sniper", "Rpg"}) {
            motor->weapons.push_back(world->CreateObject(name, player));
        }
        rifle = motor->weapons[1]->AddComponent<Gun>();
        rifle->fireRate = 4;
        launcher = motor->weapons[3]->AddComponent<RocketLauncher>();
        launcher->rocket.object = world->CreateTemplate("Rocket");
        launcher->muzzle = world->CreateObject("Muzzle", motor->weapons[3].Get());
        launcher->muzzle->GetTransform().SetPosition({0, 1.5f, 0});
        SceneObject* rig = world->CreateObject("CamRig");
        camera = rig->AddComponent<ThirdPersonCamera>();
        camera->target = player;
        camera->verticalAngle = 0;
        controller->cameraRig = rig;
        Step(*world);
    }

    SceneObject* player = nullptr;
    CharacterMotor* motor = nullptr;
    PlayerController* controller = nullptr;
    Gun* rifle = nullptr;
    RocketLauncher* launcher = nullptr;
    ThirdPersonCamera* camera = nullptr;
};

struct MoveCase {
    const char* name;
    float yaw;
    Vector3 input;
    Vector3 way;  // world direction of the walk
};

const MoveCase kMoveCases[] = {
    {"ForwardAtYaw0", 0, {0, 0, 1}, {0, 0, 1}},
    {"ForwardAtYaw90", 90, {0, 0, 1}, {1, 0, 0}},
    {"StrafeRightAtYaw90", 90, {1, 0, 0}, {0, 0, -1}},
    {"BackAtYaw180", 180, {0, 0, -1}, {0, 0, 1}},
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerMoveTest : public PlayerControllerTest,
                       public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlayerMoveTest, MovesRelativeToTheCameraYaw) {
    const MoveCase& c = GetParam();
    camera->horizontalAngle = c.yaw;
    Input::SetMove(c.input);
    StepSeconds(*world, 1);
    ExpectNear(player->GetTransform().Position(), c.way * 4, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControllerTest, AimTurnsTheCameraAndPausedStandsStill) {
    camera->horizontalAngle = 180;  // as a level sets it: kept until the player aims
    Step(*world);
    EXPECT_EQ(camera->horizontalAngle, 180);
    Input::AddAimDelta({30, 5, 0});
    Step(*world);
    EXPECT_NEAR(camera->horizontalAngle, 210, 1e-4f);
    EXPECT_NEAR(camera->verticalAngle, 5, 1e-4f);
    Input::AddAimDelta({0, 100, 0});
    Step(*world);
    EXPECT_NEAR(camera->verticalAngle, controller->maxPitch, 1e-4f);

    CharacterKitHooks::isPaused = [] { return true; };
    Input::SetMove({0, 0, 1});
    Input::AddAimDelta({30, 0, 0});
    StepSeconds(*world, 1);
    EXPECT_NEAR(camera->horizontalAngle, 210, 1e-4f);
    ExpectNear(player->GetTransform().Position(), {}, 1e-5f);
}

// Through a narrowed view (the sniper's scope) the aim turns as much less as the view
// magnifies; a normal or wider view turns by the input as it is.
TEST_F(PlayerControllerTest, ANarrowedViewTurnsTheAimLess) {
    auto* lens = camera->Object()->AddComponent<Camera>();
    struct Case {
        float fieldOfView;
        float turned;  // degrees of yaw for 30 degrees of input
    };
    for (const Case c : {Case{20, 10}, Case{60, 30}, Case{90, 30}}) {
        SCOPED_TRACE(c.fieldOfView);
        lens->fieldOfView = c.fieldOfView;
        camera->horizontalAngle = 0;
        camera->verticalAngle = 0;
        Input::AddAimDelta({30, 6, 0});
        Step(*world);
        EXPECT_NEAR(camera->horizontalAngle, c.turned, 1e-4f);
        EXPECT_NEAR(camera->verticalAngle, c.turned / 5, 1e-4f);
    }
}

// A stick held over turns the aim at the controller's own speed per real second, whatever
// the frame; over a live enemy it turns slower, so the thumb can stop on him.
TEST_F(PlayerControllerTest, AStickTurnsTheAimAtItsSpeedAndSlowerOverALiveEnemy) {
    camera->horizontalAngle = 0;
    Input::SetAimRate({0.5f, -0.25f, 0});
    StepSeconds(*world, 1);
    EXPECT_NEAR(camera->horizontalAngle, 0.5f * controller->stickYawSpeed, 0.5f);
    EXPECT_NEAR(camera->verticalAngle, -0.25f * controller->stickPitchSpeed, 0.5f);

    SceneObject* enemy = world->CreateObject("Enemy");
    enemy->AddComponent<CharacterMotor>();
    enemy->AddComponent<AIController>()->SetEnabled(false);
    struct Case {
        const char* what;
        float yaw;  // of the aim, with the enemy straight ahead at yaw 0
        bool alive;
        float factor;
    };
    for (const Case c : {Case{"on him", 1, true, AimAssist::kSlowdown},
                         Case{"beside him", 20, true, 1}, Case{"on him dead", 1, false, 1}}) {
        SCOPED_TRACE(c.what);
        motor->GetTransform().SetPosition({});
        enemy->GetComponent<CharacterMotor>()->isAlive = c.alive;
        camera->verticalAngle = 0;
        camera->horizontalAngle = c.yaw;
        Step(*world);  // the camera settles behind the player at this aim
        const Vector3 eye = camera->EyePosition();
        enemy->GetTransform().SetPosition({eye.x, 0, eye.z + 12});  // ahead of the eye, along yaw 0
        camera->horizontalAngle = c.yaw;
        Input::SetAimRate({1, 0, 0});
        Step(*world);
        const float expected =
            controller->stickYawSpeed * static_cast<float>(kFrameStep) * c.factor;
        EXPECT_NEAR(camera->horizontalAngle - c.yaw, expected, expected * 0.2f);
    }
    Input::SetAimRate({});
}

// The shoulders go round the weapons, never to empty hands.
TEST_F(PlayerControllerTest, TheNextAndPreviousKeysGoRoundTheWeapons) {
    ASSERT_EQ(motor->CurrentWeaponIndex(), 0) << "empty hands";
    for (const auto& [key, expected] : {std::pair{Key::WeaponNext, 1},
                                        {Key::WeaponNext, 2},
                                        {Key::WeaponNext, 3},
                                        {Key::WeaponNext, 1},
                                        {Key::WeaponPrevious, 3},
                                        {Key::WeaponPrevious, 2}}) {
        Input::Tap(key);
        Step(*world);
        EXPECT_EQ(motor->CurrentWeaponIndex(), expected);
    }
}

// The rifle (key 1) at 4 shots a second while Fire is held: shots at 0, 0.25,
// 0.5 and 0.75 s of a held second; nothing once released, paused or dead.
TEST_F(PlayerControllerTest, FiresTheSelectedGunWhileHeld) {
    SceneObject* target = world->CreateObject("Target");
    target->GetTransform().SetPosition({0, 1.6f, 10});
    target->AddComponent<SphereCollider>()->SetRadius(0.5f);
    int& hits = target->AddComponent<HitCounter>()->hits;

    Input::SetHeld(Key::Fire, true);
    StepSeconds(*world, 1);
    EXPECT_EQ(hits, 0);  // weapon 0: empty hands

    Input::Tap(Key::Weapon1);
    Step(*world);
    EXPECT_EQ(motor->CurrentWeaponIndex(), 1);
    StepSeconds(*world, 1 - kFrameStep);
    EXPECT_EQ(hits, 4);

    Input::SetHeld(Key::Fire, false);
    StepSeconds(*world, 1);
    EXPECT_EQ(hits, 4);

    bool paused = true;
    CharacterKitHooks::isPaused = [&paused] { return paused; };
    Input::SetHeld(Key::Fire, true);
    StepSeconds(*world, 1);
    EXPECT_EQ(hits, 4);

    paused = false;
    CharacterKitHooks::deathStep = [](CharacterMotor&) {};
    motor->OnDead();
    StepSeconds(*world, 1);
    EXPECT_EQ(hits, 4);
}

// The autopilot's calls: aim the camera at a point (above and to the side),
// walk to a point, and one rocket from weapon 3 flying at the aimed point.
TEST_F(PlayerControllerTest, AutopilotAimsWalksAndFires) {
    Input::Tap(Key::Weapon3);
    Step(*world);
    ASSERT_EQ(motor->CurrentWeaponIndex(), 3);

    const Vector3 point{10, 1.6f + 10, 10};  // 45 degrees right, up at 35 degrees
    controller->AimAt(point);
    ExpectNear(controller->AimDirection(), (point - Vector3{0, 1.6f, 0}).Normalized(), 1e-4f);
    ASSERT_TRUE(controller->FireOnce());
    SceneObject* rocket = launcher->LastRocket();
    ASSERT_NE(rocket, nullptr);
    ExpectNear(rocket->GetTransform().Position(), {0, 1.5f, 0}, 1e-4f);
    // Nothing under the aim: it flies at a far point on the camera's line, 4 m behind.
    ExpectNear(rocket->GetTransform().Forward(), (point - Vector3{0, 1.5f, 0}).Normalized(), 1e-2f);
    EXPECT_FALSE(controller->FireOnce());  // not ready again yet

    const Vector3 goal{3, 0, -4};
    int frames = 0;
    while (!controller->MoveTowards(goal) && frames < 200) {
        Step(*world);
        ++frames;
    }
    EXPECT_NEAR(frames, 5 / 4.0 * 60, 6);
    EXPECT_LE(Vector3::Distance(player->GetTransform().Position(), goal),
              controller->arriveDistance);
}

}  // namespace
}  // namespace engine::test
