// The HUD's answer to shooting: real shots through the kit's gun and the game's hit step,
// with the feedback's widgets as plain scene objects.

#include "game/combat/HitFeedback.h"

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageManager.h"
#include "game/state/Game_Mode.h"
#include "kit/weapons/Projectile.h"
#include "tests/game/combat/LastShotScene.h"
#include "tests/support/RecordingAudioSink.h"

namespace combat_test {
namespace {

class HitFeedbackTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        Game_Mode::CurrentMode = "Easy";
        MakePlayer();
        auto* motor = player->GetComponent<CharacterMotor>();
        motor->weapons = {engine::ObjectRef(gun->Object())};
        motor->currentWeapon = 0;
        SceneObject* hud = world->CreateObject("HUD");
        hitMarker = world->CreateObject("HitMarker", hud);
        hitMarker->AddComponent<engine::Image>();
        killMarker = world->CreateObject("KillMarker", hud);
        notice = world->CreateObject("KillNotice", hud)->AddComponent<engine::Text>();
        arc = world->CreateObject("DamageArc", hud)->AddComponent<engine::Image>();
        cross = world->CreateObject("Crosshair", hud)->AddComponent<engine::Image>();
        cross->rect.size = {48, 48, 0};
        for (SceneObject* o : {hitMarker, killMarker, notice->Object(), arc->Object()})
            o->SetActive(false);
        feedback = hud->AddComponent<HitFeedback>();
        feedback->player = player;
        feedback->hitMarker = hitMarker;
        feedback->killMarker = killMarker;
        feedback->killNotice = notice;
        feedback->damageArc = arc;
        feedback->crosshair = cross;
        engine::test::Step(*world);
    }

    void TearDown() override {
        engine::AudioSink::Install(nullptr);
        CombatTest::TearDown();
    }

    engine::test::RecordingAudioSink sink;
    SceneObject* hitMarker = nullptr;
    SceneObject* killMarker = nullptr;
    engine::Text* notice = nullptr;
    engine::Image* arc = nullptr;
    engine::Image* cross = nullptr;
    HitFeedback* feedback = nullptr;
};

TEST_F(HitFeedbackTest, AHitShowsTheHitMarkerAndTheKillingShotTheKillMarkerAndNotice) {
    feedback->hitSound.AssignName("tick");
    feedback->killSound.AssignName("ding");
    engine::AudioSink::Install(&sink);
    // Two shots of 10 finish an enemy at 15.
    SceneObject* enemy = Character("Enemy1", "Enemy", {0, 0, 10}, 15);
    engine::test::Step(*world);
    ASSERT_EQ(ShootAt(*enemy), Gun::Shot::Hit);
    EXPECT_TRUE(hitMarker->ActiveSelf());
    EXPECT_FALSE(killMarker->ActiveSelf());
    EXPECT_FALSE(notice->Object()->ActiveSelf());

    engine::test::StepSeconds(*world, 0.1);
    ASSERT_EQ(ShootAt(*enemy), Gun::Shot::Hit);
    EXPECT_FALSE(hitMarker->ActiveSelf());
    EXPECT_TRUE(killMarker->ActiveSelf());
    EXPECT_TRUE(notice->Object()->ActiveSelf());
    EXPECT_EQ(notice->text, "ENEMY KILLED");
    EXPECT_EQ(sink.Count("one_shot", "tick"), 1);
    EXPECT_EQ(sink.Count("one_shot", "ding"), 1);
    EXPECT_FALSE(sink.calls.back().at.spatial);

    // A second kill while the notice shows counts on it.
    SceneObject* second = Character("Enemy2", "Enemy", {2, 0, 10}, 5);
    engine::test::StepSeconds(*world, 0.1);
    ASSERT_EQ(ShootAt(*second), Gun::Shot::Hit);
    EXPECT_EQ(notice->text, "ENEMY KILLED x2");

    // The markers go after their time, the notice later.
    engine::test::StepSeconds(*world, feedback->markerSeconds + 0.05);
    EXPECT_FALSE(killMarker->ActiveSelf());
    EXPECT_TRUE(notice->Object()->ActiveSelf());
    engine::test::StepSeconds(*world, feedback->noticeSeconds);
    EXPECT_FALSE(notice->Object()->ActiveSelf());
}

TEST_F(HitFeedbackTest, TheLastOneHeHitFallingLaterIsHisKill) {
    // As under the bullet camera: the hit leaves him standing, the bullet's arrival fells him.
    SceneObject* enemy = Character("Enemy1", "Enemy", {0, 0, 10}, 80);
    SceneObject* other = Character("Enemy2", "Enemy", {3, 0, 10}, 80);
    engine::test::Step(*world);
    ASSERT_EQ(ShootAt(*enemy), Gun::Shot::Hit);
    engine::test::StepSeconds(*world, 0.5);
    other->GetComponent<CharacterMotor>()->isAlive = false;  // not his
    engine::test::Step(*world);
    EXPECT_FALSE(killMarker->ActiveSelf());
    enemy->GetComponent<CharacterMotor>()->isAlive = false;
    engine::test::Step(*world);
    EXPECT_TRUE(killMarker->ActiveSelf());
    EXPECT_EQ(notice->text, "ENEMY KILLED");
    // Told once.
    engine::test::StepSeconds(*world, feedback->noticeSeconds + 0.1);
    EXPECT_FALSE(notice->Object()->ActiveSelf());
}

TEST_F(HitFeedbackTest, ShotsAtWhatHasNoHealthOrFellEarlierShowNoMarker) {
    SceneObject* wall = world->CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 0, 10});
    AddBody(*wall);
    // Health but no motor: a barrel.
    SceneObject* barrel = world->CreateObject("Barrel");
    barrel->SetTag("explosive");
    barrel->GetTransform().SetPosition({3, 0, 10});
    AddBody(*barrel);
    barrel->AddComponent<Selvari_CharacterHealth>()->Health = 100;
    SceneObject* body = Character("Fallen", "Enemy", {-3, 0, 10}, 10);
    body->GetComponent<CharacterMotor>()->isAlive = false;
    engine::test::Step(*world);

    ASSERT_EQ(ShootAt(*wall), Gun::Shot::Hit);
    EXPECT_FALSE(hitMarker->ActiveSelf());
    engine::test::StepSeconds(*world, 0.1);
    ASSERT_EQ(ShootAt(*body), Gun::Shot::Hit);
    EXPECT_FALSE(hitMarker->ActiveSelf());
    EXPECT_FALSE(killMarker->ActiveSelf());
    // Something with health but no motor counts too, and is destroyed, not killed.
    engine::test::StepSeconds(*world, 0.1);
    ASSERT_EQ(ShootAt(*barrel), Gun::Shot::Hit);
    EXPECT_TRUE(hitMarker->ActiveSelf());
    barrel->GetComponent<Selvari_CharacterHealth>()->Health = 5;
    engine::test::StepSeconds(*world, 0.1);
    ASSERT_EQ(ShootAt(*barrel), Gun::Shot::Hit);
    EXPECT_TRUE(killMarker->ActiveSelf());
    EXPECT_EQ(notice->text, "TARGET DESTROYED");
}

TEST_F(HitFeedbackTest, AShotOnThePlayerPointsTheArcAtTheShooter) {
    player->AddComponent<Selvari_CharacterHealth>()->Health = 500;
    // No camera: the player's own view, along +z. The shooter stands on his right.
    // No AI: only the one shot of the test lands.
    SceneObject* enemy = Character("Shooter", "Enemy", {8, 0, 0}, 50, false);
    Gun* enemyGun = world->CreateObject("EnemyGun", enemy)->AddComponent<Gun>();
    engine::test::Step(*world);
    ASSERT_EQ(enemyGun->FireAt(AimPoint(*player)), Gun::Shot::Hit);
    EXPECT_TRUE(arc->Object()->ActiveSelf());
    EXPECT_EQ(arc->sprite, "damage_arc_4");
    EXPECT_FALSE(hitMarker->ActiveSelf()) << "his hits on the player are not the player's hits";
    engine::test::StepSeconds(*world, feedback->damageSeconds + 0.05);
    EXPECT_FALSE(arc->Object()->ActiveSelf());
}

TEST_F(HitFeedbackTest, RocketsOfThePlayerMarkWhatTheyDestroyAndShellsOnHimShowTheArc) {
    auto fire = [&](SceneObject* owner, Vector3 from, Vector3 towards) {
        SceneObject* shell = world->CreateObject("Shell");
        shell->GetTransform().SetPosition(from);
        shell->GetTransform().SetRotation(engine::Quaternion::LookRotation(towards - from));
        auto* projectile = shell->AddComponent<Projectile>();
        projectile->damage = 100;
        projectile->owner = owner;
        // A shell that hits goes at the end of that frame: hold it by reference.
        const engine::Ref<Projectile> flying(projectile);
        ASSERT_TRUE(engine::test::StepUntil(
            *world, [&] { return !flying || flying->HasHit(); }, 60));
    };
    // A car of 150 hit points, 10 m ahead: the second rocket takes it (no hub here to blow it
    // up, so it stays, at no hit points).
    SceneObject* car = world->CreateObject("Car");
    car->SetTag("car1");
    car->GetTransform().SetPosition({0, 0, 10});
    AddBody(*car);
    auto* points = car->AddComponent<DamageManager>();
    engine::test::Step(*world);
    points->HP = 150;  // after its start's own figure
    fire(player, {0, 1, 1}, {0, 1, 10});
    EXPECT_TRUE(hitMarker->ActiveSelf());
    EXPECT_FALSE(killMarker->ActiveSelf());
    fire(player, {0, 1, 1}, {0, 1, 10});
    EXPECT_TRUE(killMarker->ActiveSelf());
    EXPECT_EQ(notice->text, "TARGET DESTROYED");

    // A shell from a tank on his left.
    SceneObject* tank = world->CreateObject("Tank");
    tank->GetTransform().SetPosition({-30, 0, 0});
    fire(tank, {-20, 1, 0}, {0, 1, 0});
    EXPECT_TRUE(arc->Object()->ActiveSelf());
    EXPECT_EQ(arc->sprite, "damage_arc_12");
}

TEST(HitFeedbackSixteenthTest, CountsClockwiseFromAheadAsSeenAlongTheView) {
    struct Case {
        Vector3 towards;
        Vector3 view;
        int32_t sixteenth;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 1}, 0},
        {{1, 0, 0}, {0, 0, 1}, 4},
        {{0, 0, -1}, {0, 0, 1}, 8},
        {{-1, 0, 0}, {0, 0, 1}, 12},
        {{1, 0, 1}, {0, 0, 1}, 2},
        {{-1, 0, 0.2f}, {0, 0, 1}, 13},
        // Looking along +x, a shot from +z comes from the left; the camera's tilt is ignored.
        {{0, 0, 1}, {1, -0.5f, 0}, 12},
        {{0, 5, 1}, {0, 0, 1}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitFeedback::Sixteenth(c.towards, c.view), c.sixteenth)
            << c.towards.x << "," << c.towards.z << " along " << c.view.x << "," << c.view.z;
}

TEST_F(HitFeedbackTest, TheCrosshairSpreadsWhileFiringAndMovingAndSettlesAfter) {
    EXPECT_FLOAT_EQ(cross->rect.size.x, 48);
    for (int i = 0; i < 3; ++i) {
        gun->Fire();
        engine::test::StepSeconds(*world, 0.05);
    }
    const float firing = cross->rect.size.x;
    EXPECT_GT(firing, 48 * 1.5f);
    EXPECT_LE(firing, 48 * (1 + feedback->maxSpread) + 0.01f);
    engine::test::StepSeconds(*world, 2);
    EXPECT_NEAR(cross->rect.size.x, 48, 0.5f);

    player->GetComponent<PlayerController>()->MoveTowards({0, 0, 100});
    engine::test::Step(*world);
    EXPECT_NEAR(cross->rect.size.x, 48 * (1 + feedback->moveSpread), 0.5f);
    // The markers grow with it, so their ticks stay outside the ring.
    const engine::Image* marker = hitMarker->GetComponent<engine::Image>();
    EXPECT_NEAR(marker->rect.size.x, cross->rect.size.x * feedback->hitMarkerScale, 0.5f);
}

}  // namespace
}  // namespace combat_test
