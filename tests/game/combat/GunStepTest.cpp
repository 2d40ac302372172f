// The game's hit step inside the kit's gun: which shots are applied, which
// wake a group, and which turn into the last shot instead; every case is a
// real shot through the physics ray.

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "game/combat/GunHitStep.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "kit/character/HitRecord.h"
#include "tests/game/combat/LastShotScene.h"
#include "tests/support/TraceDetails.h"

namespace combat_test {
namespace {

// Counts the "OnHit" messages its object receives.
class OnHitCounter : public engine::Behaviour {
  public:
    // Stays 0 when the step withholds the hit, which is how the last-shot rows are told from
    // ordinary ones.
    int hits = 0;
    void OnHit(const HitRecord&) { ++hits; }
    static void Register() {
        // The message entry is what lets a sent "OnHit" reach the method; without it hits would
        // stay 0 in every case.
        engine::TypeRegistry::Register<OnHitCounter>("GunStepOnHitCounter")
            .Message("OnHit", &OnHitCounter::OnHit);
    }
};

// NaN compares unequal even to itself, so the loop has to ask std::isnan for it and never ==.
constexpr float kNoHealth = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t kNoHandler = -1;

class GunStepTest : public CombatTest {
  protected:
    // The base creates the world that the player is built in, so it has to run first. The closing
    // frame lets the player and the gun start before any shot.
    void SetUp() override {
        CombatTest::SetUp();
        OnHitCounter::Register();
        MakePlayer();
        engine::test::Step(*world);
    }
};

TEST_F(GunStepTest, OnlyTheLastEnemyAtOneHundredOrLessTurnsIntoTheLastShot) {
    // Medium mode: health takes twice the gun's 10.
    struct Case {
        const char* name;
        const char* tag;
        bool ai;
        float health;  // kNoHealth: no health behaviour
        int32_t enemiesLeft;
        int onHits;
        // Not read in the rows with kNoHealth; their 0 is only a filler.
        float healthAfter;
        bool lastShot;
        size_t onhitLogs;
        bool wakesGroup;
        bool fallen = false;  // his motor is dead: the body lies there, still tagged
    };
    // An applied hit costs 20, so 50 ends at 30 and 150 at 130. The rows at 100 and 100.5 pin the
    // limit: 100 still turns into the last shot, 100.5 is hit normally and ends at 80.5. The
    // untagged AI is the odd one: with one left it gets neither the hit nor the last shot, and
    // stays at 50.
    const Case cases[] = {
        {"two left, an enemy at 50", "Enemy", true, 50, 2, 1, 30, false, 2, true},
        {"one left at 150", "Enemy", true, 150, 1, 1, 130, false, 1, true},
        {"one left just above 100", "Enemy", true, 100.5f, 1, 1, 80.5f, false, 1, true},
        {"one left at 100", "Enemy", true, 100, 1, 0, 100, true, 1, true},
        {"one left at 40", "Enemy", true, 40, 1, 0, 40, true, 1, true},
        {"one left, a fallen enemy's body", "Enemy", true, 40, 1, 1, 20, false, 1, true, true},
        {"one left, an AI not tagged Enemy", "Untagged", true, 50, 1, 0, 50, false, 1, true},
        {"one left, an enemy without health", "Enemy", true, kNoHealth, 1, 1, 0, false, 1, false},
        {"outside mission play", "Enemy", true, 80, kNoHandler, 1, 60, false, 2, true},
        {"a barrel, one left", "explosive", false, 30, 1, 1, 10, false, 1, false},
        {"a barrel, two left", "explosive", false, 30, 2, 1, 10, false, 1, false},
        {"an AI barrel, one left", "explosive", true, 30, 1, 1, 10, false, 1, true},
        {"a prop without health", "Untagged", false, kNoHealth, 1, 1, 0, false, 0, false},
    };
    // All cases share one world and one player, so each pass has to reset what the one before it
    // changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DebugLog::Clear();
        // A last shot leaves the scale at 0.1, which would fail the time check of the next
        // ordinary case.
        world->SetTimeScale(1);
        SceneObject* system = nullptr;
        // With kNoHandler no mission object exists at all, which differs from a handler with a
        // count of 0; system then stays null for the cleanup.
        if (c.enemiesLeft != kNoHandler) {
            system = world->CreateObject("MissionSystem");
            system->AddComponent<Pexari_ObjectiveHandler>()->Enemies = c.enemiesLeft;
        }
        SceneObject* group = world->CreateObject("Group");
        // Starts inactive, so finding it active after the shot proves that the shot woke it.
        group->SetActive(false);
        SceneObject* target = world->CreateObject("Target");
        // Straight ahead of the player, who stands at the origin facing +z.
        target->GetTransform().SetPosition({0, 0, 10});
        target->SetTag(c.tag);
        // The capsule is what the ray can strike, and ShootAt takes its aim point from it.
        AddBody(*target);
        if (c.ai)
            target->AddComponent<AIController>()->sightDistance = 0;
        if (c.fallen)
            target->AddComponent<CharacterMotor>()->isAlive = false;
        Selvari_CharacterHealth* health = nullptr;
        if (!std::isnan(c.health)) {
            health = target->AddComponent<Selvari_CharacterHealth>();
            // The maximum has to rise with the health: the health step clamps to it, and the
            // default of 80 would cut the 150 row to 80 during the frame below.
            health->Health = health->MaxHealth = c.health;
            // The group is reachable only through this field, so a target without health can't
            // wake it.
            health->ActiveColl = group;
        }
        auto* counter = target->AddComponent<OnHitCounter>();
        engine::test::Step(*world);

        // The gun reports Hit even when the step turns the shot into the last one, so this holds
        // for every row. A miss would make the checks below meaningless, hence the assert.
        ASSERT_EQ(ShootAt(*target), Gun::Shot::Hit);
        EXPECT_EQ(counter->hits, c.onHits);
        if (health) {
            EXPECT_FLOAT_EQ(health->Health, c.healthAfter);
        }
        EXPECT_EQ(LogCount("last Firee"), c.lastShot ? 1u : 0u);
        EXPECT_FLOAT_EQ(world->TimeScale(), c.lastShot ? 0.1f : 1.0f);
        EXPECT_EQ(LogCount("Onhittt"), c.onhitLogs);
        EXPECT_EQ(group->ActiveSelf(), c.wakesGroup);
        if (c.ai) {
            // The last shot switches its victim's AI off; an ordinary or withheld hit leaves it
            // running.
            EXPECT_EQ(target->GetComponent<AIController>()->Enabled(), !c.lastShot);
        }

        world->Destroy(target);
        world->Destroy(group);
        if (system)
            world->Destroy(system);
        // A frame after the destroys, so that the next case doesn't meet the old target on the
        // same spot or the old enemy count.
        engine::test::Step(*world);
    }
}

TEST_F(GunStepTest, ShotsOfEveryGunGoThroughTheInstalledStep) {
    // An enemy's gun takes the same step: with one enemy left, a soldier at 100 struck by
    // another's shot would start a last shot, hence the enemy guns' layer mask.
    constexpr int kEnemyLayer = 8;
    // One enemy left is the condition for a last shot, so only the mask decides the outcome here.
    world->CreateObject("MissionSystem")->AddComponent<Pexari_ObjectiveHandler>()->Enemies = 1;
    SceneObject* shooter = Character("Shooter", "Enemy", {0, 0, 20}, 80);
    shooter->GetTransform().LookAt({0, 0, 0});
    auto* enemyGun = world->CreateObject("EnemyRifle", shooter)->AddComponent<Gun>();
    // At z 10 he stands on the line from the shooter at z 20 to the player at the origin, and at
    // exactly 100 he qualifies for a last shot.
    SceneObject* between = Character("Between", "Enemy", {0, 0, 10}, 100);
    between->SetLayer(kEnemyLayer);
    engine::test::Step(*world);

    // Every bit set except bit 8, so the ray passes through the soldier between and strikes the
    // player behind him.
    enemyGun->layerMask = static_cast<int32_t>(~(1u << kEnemyLayer));
    ASSERT_EQ(enemyGun->FireAt(AimPoint(*player)), Gun::Shot::Hit);
    EXPECT_EQ(LogCount("last Firee"), 0u);
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);

    // Half a second between the two shots, so the gun is ready to fire again.
    engine::test::Step(*world, 30);
    // -1 has all bits set, layer 8 included. The log isn't cleared, but it held no last shot so
    // far, so a count of 1 belongs to this shot.
    enemyGun->layerMask = -1;
    ASSERT_EQ(enemyGun->FireAt(AimPoint(*player)), Gun::Shot::Hit);
    EXPECT_EQ(LogCount("last Firee"), 1u) << "without the mask the soldier between is struck";
}

// Weapon 2, the sniper, picked with its key and fired as the player fires: its own damage
// (60, doubled in Medium) and rate (one a second) and its own sound, through the same
// game step as the rifle, last shot included.
TEST_F(GunStepTest, TheSniperFiresThroughTheSameStepWithItsOwnDamageRateAndSound) {
    engine::Input::ResetForTests();
    auto* motor = player->GetComponent<CharacterMotor>();
    auto* sniper = world->CreateObject("Sniper", player)->AddComponent<Gun>();
    sniper->damage = 60;
    sniper->fireRate = 1;
    sniper->shotSound.name = "sniper_shot";
    SceneObject* hitMarker = world->CreateTemplate("HitMarker");
    hitMarker->SetTag("hitttposss");
    sniper->hitposs.object = hitMarker;
    motor->weapons = {world->CreateObject("NoWeapon", player), gun->Object(), sniper->Object()};
    auto* objectives =
        world->CreateObject("MissionSystem")->AddComponent<Pexari_ObjectiveHandler>();
    objectives->Enemies = 2;
    Selvari_CharacterHealth* heavy =
        Character("Heavy", "Enemy", {0, 0, 10}, 150)->GetComponent<Selvari_CharacterHealth>();
    engine::Input::Tap(engine::Key::Weapon2);
    engine::test::Step(*world);
    ASSERT_EQ(motor->CurrentWeaponIndex(), 2);
    auto* controller = player->GetComponent<PlayerController>();
    const auto shotSounds = [] {
        size_t count = 0;
        for (const auto& entry : engine::test::TraceEntriesOf("audio"))
            count += entry.value("clip", "") == "sniper_shot";
        return count;
    };

    ASSERT_TRUE(controller->FireOnce());
    EXPECT_FLOAT_EQ(heavy->Health, 30) << "150 - 2 x 60";
    EXPECT_EQ(shotSounds(), 1u);
    engine::test::Step(*world, 59);
    EXPECT_FALSE(controller->FireOnce()) << "one shot a second";
    EXPECT_FLOAT_EQ(heavy->Health, 30);
    EXPECT_EQ(shotSounds(), 1u) << "a shot that did not leave makes no sound";

    objectives->Enemies = 1;
    engine::test::Step(*world);
    ASSERT_TRUE(controller->FireOnce());
    EXPECT_FLOAT_EQ(heavy->Health, 30) << "the last shot applies no damage";
    EXPECT_EQ(LogCount("last Firee"), 1u);
    EXPECT_FLOAT_EQ(world->TimeScale(), 0.1f);
    EXPECT_FALSE(heavy->Object()->GetComponent<AIController>()->Enabled());
    const SceneObject* marker = world->FindWithTag("hitttposss");
    ASSERT_NE(marker, nullptr) << "the sniper's marker is on the enemy";
    EXPECT_EQ(marker->Parent(), heavy->Object());
    EXPECT_EQ(shotSounds(), 2u);
    engine::Input::ResetForTests();
}

}  // namespace
}  // namespace combat_test
