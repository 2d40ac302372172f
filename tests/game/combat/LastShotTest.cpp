// The last shot of a kill objective: the cut to the bullet camera, the flight
// in per-frame steps at a tenth of the speed, and the arrival that kills the
// enemy and, through the real mission classes, wins the level.

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/VignetteAndChromaticAberration.h"
#include "game/combat/Bullet_Anim.h"
#include "game/combat/CharterScript.h"
#include "game/combat/LastBulletHitt.h"
#include "game/combat/Objectscontt.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/state/GlobalScripts.h"
#include "kit/character/ThirdPersonCamera.h"
#include "tests/game/combat/LastShotScene.h"

namespace combat_test {
namespace {

// The rig covers this distance in each frame, not each second. It starts at z 0.5 and the hit
// marker lies near z 11.6, so at 0.3 a frame the flight takes about 37 frames, well inside the 120
// that the arrival test allows.
constexpr float kRigSpeed = 0.3f;
constexpr float kBulletSpeed = 0.5f;
// Arrival is detected by counting this log text, so it must match what is logged letter for
// letter, odd spelling included.
constexpr const char* kArrived = "Hittt buttle To Bottle";

// Counts the trace entries whose three fields all match. A missing field reads as an empty string,
// so an entry without a clip is left out unless the caller asks for an empty clip.
size_t TraceCount(std::string_view kind, std::string_view call, std::string_view clip) {
    size_t count = 0;
    for (const auto& entry : engine::Trace::Entries()) {
        count += entry.value("kind", "") == kind && entry.value("call", "") == call &&
                 entry.value("clip", "") == clip;
    }
    return count;
}

/// The bullet camera's parts: the rig with its flight, sound and overlay, and the
/// bullet model with its body and arrival behaviour.
struct BulletRig {
    SceneObject* rig = nullptr;
    SceneObject* model = nullptr;
    SceneObject* overlay = nullptr;
    Bullet_Anim* flight = nullptr;
};

// Builds the rig at a world position with the model and the overlay as its children, so switching
// the rig off takes both with it. The flight moves things and the arrival behaviour reacts to
// contact; they are tied together only by the pointers set here. The rig is returned switched on,
// and a scene that needs it dark at first must do that itself.
BulletRig MakeBulletRig(engine::World& world, Vector3 at, SceneObject* blood) {
    BulletRig parts;
    parts.rig = world.CreateObject("BulletCamRig");
    parts.rig->GetTransform().SetPosition(at);
    parts.flight = parts.rig->AddComponent<Bullet_Anim>();
    parts.flight->speed = kRigSpeed;
    parts.flight->speedbullet = kBulletSpeed;
    // The sound sits on the rig because the rig stays on after arrival, while the model is
    // switched off.
    parts.rig->AddComponent<engine::AudioSource>()->clip.AssignName("bulletHit");
    parts.model = world.CreateObject("BulletModel", parts.rig);
    auto* body = parts.model->AddComponent<engine::Rigidbody>();
    // With a kinematic body and no gravity, the bullet goes only where its transform is put, and
    // physics neither pulls it down nor pushes it aside.
    body->isKinematic = true;
    body->useGravity = false;
    parts.model->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
    auto* arrival = parts.model->AddComponent<LastBulletHitt>();
    arrival->bulletcam = parts.rig;
    arrival->bloodd.object = blood;
    parts.flight->bullet = parts.model;
    parts.overlay = world.CreateObject("BulletCamOverlay", parts.rig);
    return parts;
}

// Level 0 of two: one Kill objective of one rifleman (health 80, a bar, a runner)
// spawned 12 m ahead of the player; the controller, the dialogs and the camera rigs
// as the play scene has them.
class LastShotTest : public CombatTest {
  protected:
    // Builds the whole scene first, then steps once, then starts the objectives and steps again.
    // The order matters: the spawned enemy exists only after InitObjeiveMech, and the enemy count
    // is checked a frame after that.
    void SetUp() override {
        CombatTest::SetUp();
        // The index is static and a won level moves it to 1, so it is put back to 0 for every
        // test.
        GlobalScripts::CurrLevelIndex = 0;
        world->BeginBuild();
        SceneObject* hud = world->CreateObject("HUD");
        hud->SetTag("UI");
        controller = hud->AddComponent<Kq27_Game_Controller>();

        SceneObject* camera = world->CreateObject("MainCamera");
        camera->SetTag("MainCamera");
        auto* dialogs = camera->AddComponent<KQ27_Panels_Handler>();
        camera->AddComponent<engine::AudioSource>();
        vignette = camera->AddComponent<engine::VignetteAndChromaticAberration>();
        vignette->SetEnabled(false);
        success = world->CreateObject("Success");
        controller->ContinueBtn = world->CreateObject("Next", success);
        // The dialog starts closed, so finding it active later proves that the win opened it.
        success->SetActive(false);
        dialogs->successPanel = success;
        dialogs->PauseBtn = world->CreateObject("PauseBtn");

        marker = world->CreateTemplate("HitMarker");
        marker->SetTag("hitttposss");
        SceneObject* blood = world->CreateTemplate("BloodBurst");
        // The player has to exist before the next lines, which use gun and, for the camera,
        // player.
        MakePlayer();
        gun->hitposs.object = marker;

        SceneObject* camRig = world->CreateObject("PlayerCamRig");
        aimImage = world->CreateObject("AimImage");
        auto* follow = camRig->AddComponent<ThirdPersonCamera>();
        follow->target = player;
        follow->aimImage = aimImage;
        bullet = MakeBulletRig(*world, {0, 1.5f, 0.5f}, blood);
        // The overlay is switched off by itself, not just through its parent, so that the check
        // after the shot shows it was switched on in its own right.
        bullet.overlay->SetActive(false);
        bullet.rig->SetActive(false);
        auto* rigs = world->CreateObject("ObjConn")->AddComponent<Objectscontt>();
        rigs->Object()->SetTag("objconn");
        rigs->Mcam = camRig;
        rigs->Bulletcam = bullet.rig;
        // Despite its name, playerr holds the bullet camera's overlay here, not the player.
        rigs->playerr = bullet.overlay;

        SceneObject* rifleman = world->CreateTemplate("T_Rifle");
        Selvari_CharacterHealth* health = Dress(*rifleman, "Enemy", 80);
        health->bar = world->CreateObject("Bar", rifleman);
        rifleman->AddComponent<CharterScript>();
        SceneObject* spawnPoint = world->CreateObject("SpawnPoint");
        spawnPoint->GetTransform().SetPosition({0, 0, 12});

        objectives = world->CreateObject("MissionSystem")->AddComponent<Pexari_ObjectiveHandler>();
        Objective kill;
        kill.type = ObjectiveTypes::Kill;
        AssociatedObject entry;
        entry.Prefab.object = rifleman;
        entry.AObject = spawnPoint;
        kill.AsociatedObjects = {entry};
        Objective secure;
        secure.type = ObjectiveTypes::Secure;
        // The second level gives the win somewhere to go: finishing level 0 moves the index to 1,
        // which is still a valid entry of LevelsOrder.
        objectives->AllObjectives.resize(2);
        objectives->AllObjectives[0].All = {kill};
        objectives->AllObjectives[1].All = {secure};
        objectives->LevelsOrder = {0, 1};
        world->EndBuild();
        engine::test::Step(*world);

        objectives->InitObjeiveMech();
        // The enemy is read from the handler's own list. The local kill was copied into it, so the
        // local copy never learns of the spawned object.
        enemy = objectives->AllObjectives[0].All[0].AsociatedObjects[0].Instanced.Get();
        ASSERT_NE(enemy, nullptr);
        engine::test::Step(*world);
        ASSERT_EQ(objectives->Enemies, 1);
    }

    // Finds the marker by the tag its copies take from the template. The tests expect the copy
    // under the enemy, so this works only while a tag search passes over templates. It must be
    // called after the hit.
    SceneObject* MarkerCopy() const { return world->FindWithTag("hitttposss"); }

    Kq27_Game_Controller* controller = nullptr;
    Pexari_ObjectiveHandler* objectives = nullptr;
    engine::VignetteAndChromaticAberration* vignette = nullptr;
    SceneObject* success = nullptr;
    SceneObject* marker = nullptr;
    SceneObject* aimImage = nullptr;
    SceneObject* enemy = nullptr;
    BulletRig bullet;
};

// A last shot does not go through ordinary damage: the enemy keeps his 80 health and is only held
// in place, and the kill waits for the bullet to arrive.
TEST_F(LastShotTest, TheLastShotFreezesTheEnemyMarksHimAndCutsToTheBulletCamera) {
    ASSERT_EQ(ShootAt(*enemy), Gun::Shot::Hit);

    EXPECT_FLOAT_EQ(enemy->GetComponent<Selvari_CharacterHealth>()->Health, 80) << "no damage";
    EXPECT_FALSE(enemy->GetComponent<AIController>()->Enabled());
    EXPECT_FALSE(enemy->GetComponent<CharterScript>()->Enabled());
    SceneObject* copy = MarkerCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), enemy) << "the marker moves with the enemy";
    // The enemy stands at z 12 and the shot meets his near side, 0.4 closer to the player.
    EXPECT_LT(std::fabs(copy->GetTransform().Position().z - 11.6f), 0.05f) << "at the hit point";
    EXPECT_EQ(copy->GetTransform().Rotation(), engine::Quaternion::Identity());

    // The player's camera and the aiming image must go off in the same shot that turns the bullet
    // camera on, with no frame stepped in between.
    EXPECT_FALSE(world->FindPath("PlayerCamRig")->ActiveSelf());
    EXPECT_FALSE(aimImage->ActiveSelf());
    EXPECT_TRUE(bullet.rig->ActiveSelf());
    EXPECT_TRUE(bullet.overlay->ActiveSelf());
    EXPECT_FLOAT_EQ(world->TimeScale(), 0.1f);
    EXPECT_EQ(LogCount("last Firee"), 1u);
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

TEST_F(LastShotTest, TheBulletFliesPerFrameAndItsArrivalKillsAndWinsTheLevel) {
    ASSERT_EQ(ShootAt(*enemy), Gun::Shot::Hit);
    engine::test::Step(*world);  // the rig's flight starts and takes its first step
    // The flight has taken the marker as its target by now, so the distances measured below are to
    // the point it really flies to.
    ASSERT_EQ(bullet.flight->position.Get(), MarkerCopy());

    auto toMarker = [&] {
        return Vector3::Distance(bullet.rig->GetTransform().Position(),
                                 MarkerCopy()->GetTransform().Position());
    };
    const float before = toMarker();
    const double gameTime = world->GameTime();
    engine::test::Step(*world, 3);
    // Three frames close 3 * 0.3 = 0.9 units. A flight scaled by game time would cover only a
    // tenth of that at this time scale.
    EXPECT_NEAR(before - toMarker(), 3 * kRigSpeed, 1e-3f) << "per frame, whatever the time scale";
    // The game clock, by contrast, does slow down: three frames of 1/60 s at 0.1 add 0.005 s.
    EXPECT_NEAR(world->GameTime() - gameTime, 3 * 0.1 / 60, 1e-9);

    ASSERT_TRUE(engine::test::StepUntil(
        *world, [] { return LogCount(kArrived) > 0; }, 120))
        << "the bullet never reached the enemy";
    auto* motor = enemy->GetComponent<CharacterMotor>();
    EXPECT_FALSE(motor->IsAlive()) << "\"OnDead\" reached the kit's motor";
    EXPECT_EQ(objectives->enemies_killedd, 1);
    EXPECT_EQ(LogCount("Objevtive Complete Kill"), 1u);
    EXPECT_EQ(LogCount("Level Complete Kill"), 1u);
    // The order of the two changes shows here. Arrival restores 1 and the objective then sets 0.3;
    // the other way round, the game would end up at 1.
    EXPECT_FLOAT_EQ(world->TimeScale(), 0.3f) << "full speed, then the completed kill's 0.3";
    EXPECT_TRUE(vignette->Enabled());
    EXPECT_FALSE(bullet.flight->Enabled());
    EXPECT_TRUE(bullet.rig->ActiveSelf()) << "the bullet camera stays on";
    EXPECT_FALSE(bullet.model->ActiveSelf());
    EXPECT_FALSE(enemy->GetComponent<Selvari_CharacterHealth>()->bar->ActiveSelf());
    EXPECT_EQ(TraceCount("audio", "play", "bulletHit"), 1u);
    // Copies are counted by name among the enemy's children. Exactly one means the arrival ran
    // once, even if contact lasted longer.
    size_t bursts = 0;
    for (SceneObject* child : enemy->Children()) bursts += child->Name() == "BloodBurst";
    EXPECT_EQ(bursts, 1u);

    // 1.5 s of game time at 0.3 later, the success dialog opens.
    const auto frames = engine::test::StepUntil(
        *world, [] { return LogCount("Mission Successs") > 0; }, 400);
    ASSERT_TRUE(frames.has_value());
    // 1.5 s of game time at 0.3 is 5 s of frames, which is 300 at 60 a second.
    EXPECT_NEAR(*frames, 300, 2);
    EXPECT_TRUE(success->ActiveSelf());
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0);
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

TEST_F(LastShotTest, WithoutContactTheGameStaysSlow) {
    ASSERT_EQ(ShootAt(*enemy), Gun::Shot::Hit);
    // Both speeds are cleared before the first step after the shot, so the rig never leaves its
    // place. Slow motion then has to last, because only arrival ends it.
    bullet.flight->speed = bullet.flight->speedbullet = 0;  // a rig that never arrives
    engine::test::Step(*world, 120);
    EXPECT_EQ(LogCount(kArrived), 0u);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0.1f);
    EXPECT_TRUE(enemy->GetComponent<CharacterMotor>()->IsAlive());
}

// The bullet model alone, moved by hand into what it may touch.
class BulletArrivalTest : public CombatTest {};

// One bullet model is carried through all four bodies in turn. The three ignored ones come first,
// since an arrival switches the model off and nothing could be tested after it.
TEST_F(BulletArrivalTest, OnlyAnAIEnemyEndsTheFlightAndTheSlowMotion) {
    SceneObject* blood = world->CreateTemplate("BloodBurst");
    BulletRig parts = MakeBulletRig(*world, {0, 1, -5}, blood);
    parts.flight->SetEnabled(false);  // moved by hand here
    SceneObject* wall = world->CreateObject("Wall");
    wall->GetTransform().SetPosition({5, 1, 0});
    wall->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
    SceneObject* dummy = Character("Dummy", "Enemy", {-5, 0, 0}, 80, false);  // no AI
    // A body that fell earlier lies on the way: the flight must go on to the live one.
    SceneObject* fallen = Character("Fallen", "Enemy", {5, 0, 5}, 80);
    SceneObject* soldier = Character("Soldier", "Enemy", {0, 0, 5}, 80);
    auto* health = soldier->GetComponent<Selvari_CharacterHealth>();
    health->bar = world->CreateObject("Bar", soldier);
    engine::test::Step(*world);
    // Fallen has the same tag, health and AI as Soldier, so his death is the only thing that can
    // make the bullet pass him by.
    world->SendMessage(fallen, "OnDead");
    // No shot is fired in this test, so the slow motion that a last shot would bring is set by
    // hand.
    world->SetTimeScale(0.1f);

    for (SceneObject* ignored : {wall, dummy, fallen}) {
        SCOPED_TRACE(ignored->Name());
        parts.model->GetTransform().SetPosition(AimPoint(*ignored));
        // 13 frames at 0.1 give 13 * 0.1 / 60, or about 0.0217 s of game time.
        engine::test::Step(*world, 13);  // at least one physics step at a tenth of the speed
        EXPECT_EQ(LogCount(kArrived), 0u);
        EXPECT_TRUE(parts.model->ActiveSelf());
        EXPECT_FLOAT_EQ(world->TimeScale(), 0.1f);
    }
    EXPECT_TRUE(dummy->GetComponent<CharacterMotor>()->IsAlive());

    parts.model->GetTransform().SetPosition(AimPoint(*soldier));
    engine::test::Step(*world, 13);
    EXPECT_EQ(LogCount(kArrived), 1u);
    EXPECT_FLOAT_EQ(world->TimeScale(), 1) << "no kill objective sets its own";
    EXPECT_FALSE(soldier->GetComponent<CharacterMotor>()->IsAlive());
    EXPECT_FALSE(health->bar->ActiveSelf());
    EXPECT_FALSE(parts.model->ActiveSelf());
    EXPECT_EQ(TraceCount("audio", "play", "bulletHit"), 1u);
    // The two children are the health bar, which still counts though switched off, and the blood
    // burst, which comes last because it was added on arrival.
    ASSERT_EQ(soldier->ChildCount(), 2u);
    EXPECT_EQ(soldier->Children().back()->Name(), "BloodBurst");
}

TEST_F(BulletArrivalTest, SetTimeScaleSlowsTheGameTwoSecondsLater) {
    auto* flight = world->CreateObject("BulletCamRig")->AddComponent<Bullet_Anim>();
    engine::test::Step(*world);
    engine::World::CallHandler(*flight, "settimescale", {});
    // At normal speed 119 frames are just short of 2 s, so nothing may have changed yet. The next
    // frame completes the 120 and the slowdown must show.
    engine::test::Step(*world, 119);
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);
    engine::test::Step(*world);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0.1f);
}

}  // namespace
}  // namespace combat_test
