// Character health: difficulty scaling, the blood overlay, the player's grey screen, the
// split between the destruction path and the kit's "OnDead", the deer death step, and the
// display and regeneration step.

#include "game/combat/Selvari_CharacterHealth.h"

#include <any>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/render/WorldBar.h"
#include "engine/ui/Image.h"
#include "game/combat/Activedeer1.h"
#include "game/combat/CharterScript.h"
#include "game/combat/Ragggdolll.h"
#include "game/mission/MissionKitHooks.h"
#include "game/state/Game_Mode.h"
#include "kit/character/HitRecord.h"
#include "tests/game/combat/DamageTestWorld.h"

namespace combat_test {
namespace {

// Counts the "OnDead" messages its object gets.
class DeathCounter : public engine::Behaviour {
  public:
    // Goes up with each message, so a repeated death step shows as 2 and is not hidden by a flag.
    int deaths = 0;
    void OnDead() { ++deaths; }
};

class HealthTest : public DamageTestWorld {
  protected:
    void SetUp() override {
        DamageTestWorld::SetUp();
        // Connects the message name to the method; without it the death step would run and the
        // counter would still read 0.
        engine::TypeRegistry::Register<DeathCounter>("HealthTestDeathCounter")
            .Message("OnDead", &DeathCounter::OnDead);
    }

    // The pointers don't own anything: the world holds the objects, and they dangle once the
    // object is destroyed.
    struct Character {
        engine::SceneObject* object = nullptr;
        Selvari_CharacterHealth* health = nullptr;
        DeathCounter* counter = nullptr;
    };

    // The default tag keeps a character off the explosive and mission object path, and apart from
    // the player.
    Character MakeCharacter(const std::string& name, std::string_view tag = "Enemy") {
        Character c;
        c.object = Make(name, tag);
        c.counter = c.object->AddComponent<DeathCounter>();
        c.health = c.object->AddComponent<Selvari_CharacterHealth>();
        return c;
    }

    // The damage is the raw value of the bullet; the health behaviour scales it by the mode, so
    // the same call can cost 10 or 20.
    void Hit(engine::SceneObject* object, float damage) {
        HitRecord hit;
        hit.damage = damage;
        world->SendMessage(object, "OnHit", std::any(hit));
    }

    /// A walking model with the state a fleeing deer plays.
    engine::SceneObject* MakeModel(const std::string& name, engine::SceneObject* parent) {
        engine::SceneObject* model = Make(name, {}, parent);
        auto* animator = model->AddComponent<engine::Animator>();
        // The name has to match the state the partner step plays, spelling included; a later test
        // reads it back from CurrentState.
        animator->states.push_back({"runnnning", true, {}});
        return model;
    }
};

TEST_F(HealthTest, DamageIsScaledByTheDifficulty) {
    struct Case {
        const char* mode;
        float health;
        std::vector<std::string> log;
        bool marked;
    };
    // From the starting 80, a hit of 10 costs 10 in "Easy" and 20 in "Hard" and "Medium". A mode
    // that matches none of the three costs nothing and logs nothing. Only "Medium" also marks the
    // character and wakes its group.
    const Case cases[] = {
        {"Easy", 70, {"Healt Decrease Easy"}, false},
        {"Hard", 60, {"Healt Decrease Hard"}, false},
        {"Medium", 60, {"Healt Decrease Medium", "Acitve Other Deers"}, true},
        {"medium", 80, {}, false},  // compared exactly
        {"", 80, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode \"") + c.mode + "\"");
        // The mode is static, so it applies to every character in the world and has to be set
        // before the hit.
        Game_Mode::CurrentMode = c.mode;
        // The log is compared as a whole, in order, so a line left from the previous mode would
        // fail the case.
        engine::DebugLog::Clear();
        Character soldier = MakeCharacter("Soldier");
        engine::SceneObject* manager = Make("Manager");
        auto* group = manager->AddComponent<Activedeer1>();
        // Disabled first, so that being enabled afterwards can only come from the hit.
        group->SetEnabled(false);
        soldier.health->ActiveColl = manager;

        Hit(soldier.object, 10);
        EXPECT_FLOAT_EQ(soldier.health->Health, c.health);
        EXPECT_EQ(engine::DebugLog::Entries(), c.log);
        EXPECT_EQ(soldier.health->IsDeath, c.marked);
        EXPECT_EQ(group->Isactivemanger, c.marked);
        EXPECT_EQ(group->Enabled(), c.marked);
        // Even the doubled hit leaves 60, so no death step may run here.
        EXPECT_EQ(soldier.counter->deaths, 0);
        world->Destroy(soldier.object);
        world->Destroy(manager);
        Frames(1);
    }
}

TEST_F(HealthTest, ALethalHitRunsTheDeathStepAtOnceAndEveryHitAfterAgain) {
    Game_Mode::CurrentMode = "Easy";
    Character easy = MakeCharacter("EasySoldier");
    // The same 40 is survived in "Easy" (80 to 40) and lethal in "Medium" (80 minus 80 is 0).
    Hit(easy.object, 40);
    EXPECT_FLOAT_EQ(easy.health->Health, 40);
    EXPECT_EQ(easy.counter->deaths, 0);

    Game_Mode::CurrentMode = "Medium";
    Character medium = MakeCharacter("MediumSoldier");
    Hit(medium.object, 40);
    // Exactly 0 already counts as dead. No frame runs between the hit and these checks, so the
    // death step happens inside the hit.
    EXPECT_FLOAT_EQ(medium.health->Health, 0);
    EXPECT_EQ(medium.counter->deaths, 1);
    EXPECT_EQ(LogCount("Death2"), 1);
    // Health goes below 0 and the step runs again: it doesn't remember that it has run, so
    // whatever receives "OnDead" must cope with repeats.
    Hit(medium.object, 5);
    EXPECT_EQ(medium.counter->deaths, 2);  // the kit's motor acts on the first only
    EXPECT_EQ(LogCount("Death2"), 2);
}

TEST_F(HealthTest, TheBloodOverlayFlashesAtTheListedFillsAndHides3sLater) {
    Game_Mode::CurrentMode = "Easy";
    struct Case {
        float fill;
        bool shown;
    };
    // The rows probe both ends of six bands: 0.90 to 0.99, 0.70 to 0.75, 0.45 to 0.50, 0.32 to
    // 0.39, 0.20 to 0.25, and 0 to 0.05. The limits belong to the band, and values just outside,
    // such as 0.89 or 0.76, show nothing.
    const Case cases[] = {
        {1.0f, false},  {0.995f, false}, {0.99f, true},  {0.95f, true},  {0.90f, true},
        {0.89f, false}, {0.80f, false},  {0.76f, false}, {0.75f, true},  {0.70f, true},
        {0.69f, false}, {0.51f, false},  {0.50f, true},  {0.45f, true},  {0.44f, false},
        {0.40f, false}, {0.39f, true},   {0.32f, true},  {0.31f, false}, {0.26f, false},
        {0.25f, true},  {0.20f, true},   {0.19f, false}, {0.06f, false}, {0.05f, true},
        {0.0f, true},
    };
    Character soldier = MakeCharacter("Soldier");
    // The fill is set by hand, so the health only has to outlast one point of damage per row.
    soldier.health->Health = soldier.health->MaxHealth = 1e6f;  // never dies here
    auto* image = Make("HealthImage")->AddComponent<engine::Image>();
    engine::SceneObject* blood = Make("Blood");
    soldier.health->HealthImage = image;
    soldier.health->BloodImg = blood;
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // Hidden before each hit, otherwise a row that shows nothing would still see the overlay
        // from the row before. No frame runs inside the loop, so neither the display step nor the
        // 3 s timer can interfere.
        blood->SetActive(false);
        image->SetFillAmount(c.fill);  // as the display step left it
        Hit(soldier.object, 1);
        EXPECT_EQ(blood->ActiveSelf(), c.shown);
    }

    // The last hit showed it; 3 s of game time later it goes.
    soldier.health->HealthImage = nullptr;  // keep the display step off the overlay
    // 179 frames are just under 3 s, and the 180th reaches it.
    Frames(179);
    EXPECT_TRUE(blood->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(blood->ActiveSelf());
}

TEST_F(HealthTest, TheFillReadIsTheOneBeforeTheHit) {
    Game_Mode::CurrentMode = "Easy";
    Character soldier = MakeCharacter("Soldier");
    auto* image = Make("HealthImage")->AddComponent<engine::Image>();
    engine::SceneObject* blood = Make("Blood");
    blood->SetActive(false);
    soldier.health->HealthImage = image;
    soldier.health->BloodImg = blood;
    // Lets the display step write the full fill of 1.0, which the first hit then reads.
    Frames(1);
    Hit(soldier.object, 8);  // 80 -> 72: the display still shows 1.0
    EXPECT_FALSE(blood->ActiveSelf());
    Frames(1);
    // The display catches up one frame later: 72 of 80 is 0.9.
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.9f);
    // This hit leaves 64 of 80, a fill of 0.8 that lies outside the bands. The overlay appearing
    // therefore proves that the old 0.9 was read.
    Hit(soldier.object, 8);  // read 0.9: shown
    EXPECT_TRUE(blood->ActiveSelf());
}

TEST_F(HealthTest, ThePlayerAtZeroGreysAndBlursTheMainCameraButSkipsTheDeerSteps) {
    Game_Mode::CurrentMode = "Medium";
    engine::SceneObject* camera = Make("MainCamera", "MainCamera");
    auto* grey = camera->AddComponent<engine::GreyscaleEffect>();
    auto* blur = camera->AddComponent<engine::BlurEffect>();
    // Both effects start off, so that the death step has to be what turns them on.
    grey->SetEnabled(false);
    blur->SetEnabled(false);

    // A fleeing partner and deer parts that a deer's death would set going.
    Character partner = MakeCharacter("Partner");
    auto* partnerRun = partner.object->AddComponent<CharterScript>();
    // A partner step would raise this to 4, so a speed still at 1 shows that it was skipped.
    partnerRun->speed = 1;
    Character player = MakeCharacter("PlayerSoldier", "Player");
    player.health->ourman = true;
    player.health->HealthImage = Make("PlayerHealthImage")->AddComponent<engine::Image>();
    player.health->ForL7 = partner.object;
    auto* collider = player.object->AddComponent<engine::SphereCollider>();
    engine::SceneObject* model = MakeModel("PlayerModel", player.object);
    // Together with Anim2 below, this is the walking model that makes a deer fall as a ragdoll.
    // The player gets it so that skipping those steps is a real choice and not a lack of parts.
    player.health->Deerparts = model;
    player.object->AddComponent<Activedeer1>()->Anim2 = model;
    Frames(1);

    // Doubled by the mode: 40 remain, so the screen must stay clear until the second hit.
    Hit(player.object, 20);  // 80 -> 40
    EXPECT_FALSE(grey->Enabled());
    EXPECT_EQ(LogCount("Death1"), 0);
    Hit(player.object, 20);  // 40 -> 0
    EXPECT_TRUE(grey->Enabled());
    EXPECT_TRUE(blur->Enabled());
    EXPECT_EQ(LogCount("Death1"), 1);
    EXPECT_EQ(player.counter->deaths, 1);  // the kit fails the mission from here
    EXPECT_FLOAT_EQ(partnerRun->speed, 1);
    // Collider and animator would both be off had the deer steps run.
    EXPECT_TRUE(collider->Enabled());
    EXPECT_TRUE(model->GetComponent<engine::Animator>()->Enabled());

    // Someone else's character at zero leaves the screen alone.
    grey->SetEnabled(false);
    Character soldier = MakeCharacter("Soldier");
    // He has a health image as the player does, so the image alone isn't what greys the screen.
    soldier.health->HealthImage = Make("SoldierHealthImage")->AddComponent<engine::Image>();
    Hit(soldier.object, 40);
    EXPECT_EQ(soldier.counter->deaths, 1);
    EXPECT_FALSE(grey->Enabled());
}

TEST_F(HealthTest, ExplosivesAndMissionObjectsGoToTheDestructionHubNotOnDead) {
    Game_Mode::CurrentMode = "Easy";
    Pexari_ObjectiveHandler* objectives = MakeObjectives();
    MakeHub("control");
    for (const char* tag : {"explosive", "MissionObj"}) {
        SCOPED_TRACE(tag);
        engine::DebugLog::Clear();
        // Explosions and progress add up over both tags, so each pass compares against its own
        // starting values.
        const int explosionsBefore = Explosions();
        const int32_t progressBefore = objectives->Progress;
        Character barrel = MakeCharacter("Barrel", tag);
        // Two hits are needed: 30 to 10 leaves the barrel standing, and 10 to 0 destroys it.
        barrel.health->Health = barrel.health->MaxHealth = 30;
        Hit(barrel.object, 20);
        EXPECT_TRUE(barrel.object->ActiveSelf());
        Hit(barrel.object, 10);
        EXPECT_EQ(LogCount("explode"), 1);
        EXPECT_FALSE(barrel.object->ActiveSelf());
        EXPECT_EQ(Explosions(), explosionsBefore + 1);
        // The comparison yields 1 for "MissionObj" and 0 for "explosive": both explode, but only
        // the mission object counts as progress.
        EXPECT_EQ(objectives->Progress - progressBefore, std::string(tag) == "MissionObj");
        // A direct hit on the gone object changes nothing more.
        barrel.health->OnHit(HitRecord{{}, {}, 5, {}});
        // The handler was called directly because the barrel is inactive by now; even so the
        // destruction is reported once only.
        EXPECT_EQ(Explosions(), explosionsBefore + 1);
        EXPECT_EQ(objectives->Progress - progressBefore, std::string(tag) == "MissionObj");
        // This path replaces the character death completely: no "OnDead" and no death log.
        EXPECT_EQ(barrel.counter->deaths, 0);
        EXPECT_EQ(LogCount("Death2"), 0);
    }

    // No hub: nothing is destroyed, nothing is reported.
    world->Destroy(world->FindWithTag("control"));
    // A frame for the destroy to finish, so that the barrel below can't find the old hub.
    Frames(1);
    Character loose = MakeCharacter("LooseBarrel", "explosive");
    // More than the default 80, so the hit is lethal and only the missing hub keeps the barrel
    // there.
    Hit(loose.object, 100);
    EXPECT_TRUE(loose.object->ActiveSelf());
    EXPECT_EQ(loose.counter->deaths, 0);
    // A scene without a hub is a normal case and must not raise an engine error.
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

TEST_F(HealthTest, ADeerWithItsWalkingModelFallsAsARagdoll) {
    Game_Mode::CurrentMode = "Easy";
    Character deer = MakeCharacter("Deer", "Untagged");
    auto* collider = deer.object->AddComponent<engine::SphereCollider>();
    auto* body = deer.object->AddComponent<engine::Rigidbody>();
    // The deer's own animator, separate from the one on the model; death has to stop both.
    auto* own = deer.object->AddComponent<engine::Animator>();
    auto* runner = deer.object->AddComponent<CharterScript>();
    engine::SceneObject* model = MakeModel("DeerModel", deer.object);
    auto* ragdoll = model->AddComponent<Ragggdolll>();
    engine::SceneObject* leg = Make("Leg", {}, model);
    auto* legBody = leg->AddComponent<engine::Rigidbody>();
    // The parts listed here are the ones the ragdoll holds passive and releases at death.
    ragdoll->deers.emplace_back(leg);
    deer.health->Deerparts = model;
    deer.object->AddComponent<Activedeer1>();  // takes Deerparts as its walking model
    Frames(1);
    // Without a walking model the hit would take the soldier's path, and the checks after it would
    // test the wrong thing, hence the assert.
    ASSERT_EQ(deer.object->GetComponent<Activedeer1>()->Anim2.Get(), model);
    ASSERT_TRUE(legBody->isKinematic);  // a passive part until death

    // Exactly the full health in "Easy", where damage isn't scaled up.
    Hit(deer.object, 80);
    EXPECT_EQ(deer.counter->deaths, 1);
    EXPECT_FALSE(model->GetComponent<engine::Animator>()->Enabled());
    EXPECT_FALSE(collider->Enabled());
    // The root body is frozen on all six axes so that it stays in place, while the parts of the
    // model are left to physics.
    for (bool frozen : {body->freezePositionX, body->freezePositionY, body->freezePositionZ,
                        body->freezeRotationX, body->freezeRotationY, body->freezeRotationZ}) {
        EXPECT_TRUE(frozen);
    }
    EXPECT_FALSE(own->Enabled());
    // No longer kinematic, so gravity and contacts move the leg from here on.
    EXPECT_FALSE(legBody->isKinematic);
    // A deer still running its script would go on moving after its death.
    EXPECT_FALSE(runner->Enabled());
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

TEST_F(HealthTest, ASoldierWithoutAWalkingModelGetsOnDeadAndThePartnerStepOnly) {
    Game_Mode::CurrentMode = "Easy";
    Character partner = MakeCharacter("Partner");
    auto* partnerRun = partner.object->AddComponent<CharterScript>();
    // Set to 1 so that the change to 4 by the partner step is visible.
    partnerRun->speed = 1;
    engine::SceneObject* partnerModel = MakeModel("PartnerModel", partner.object);
    partner.health->Deerparts = partnerModel;  // its Activedeer1 walks this model
    partner.object->AddComponent<Activedeer1>();

    Character soldier = MakeCharacter("Soldier");
    auto* collider = soldier.object->AddComponent<engine::SphereCollider>();
    auto* own = soldier.object->AddComponent<engine::Animator>();
    auto* runner = soldier.object->AddComponent<CharterScript>();
    // This link decides who flees when the soldier dies.
    soldier.health->ForL7 = partner.object;
    Frames(1);

    Hit(soldier.object, 80);
    EXPECT_EQ(soldier.counter->deaths, 1);
    // The partner is set running inside the hit itself; no frame has passed.
    EXPECT_FLOAT_EQ(partnerRun->speed, 4);
    EXPECT_EQ(partnerModel->GetComponent<engine::Animator>()->CurrentState(), "runnnning");
    // The soldier has no Activedeer1, so the steps that switch these three off for a deer don't
    // apply to him.
    EXPECT_TRUE(collider->Enabled());
    EXPECT_TRUE(own->Enabled());
    EXPECT_TRUE(runner->Enabled());

    // A partner hit once in "Medium" (marked) stays where it is.
    Character other = MakeCharacter("Other");
    auto* otherRun = other.object->AddComponent<CharterScript>();
    otherRun->speed = 1;
    // Set directly, to test the mark alone without a hit or its damage.
    other.health->IsDeath = true;
    Character second = MakeCharacter("Second");
    second.health->ForL7 = other.object;
    Hit(second.object, 80);
    // 4 here would mean that the mark was ignored.
    EXPECT_FLOAT_EQ(otherRun->speed, 1);
}

TEST_F(HealthTest, TheLastBulletRestoresTimeAndKills) {
    Character enemy = MakeCharacter("LastEnemy");
    auto* collider = enemy.object->AddComponent<engine::SphereCollider>();
    engine::SceneObject* model = MakeModel("LastModel", enemy.object);
    enemy.health->Deerparts = model;
    // With the walking model in place this kill also takes the ragdoll steps, which is why the
    // collider is expected to be off below.
    enemy.object->AddComponent<Activedeer1>();
    Frames(1);
    // The slow motion a last shot leaves behind; the handler has to undo it.
    world->SetTimeScale(0.1f);
    // Called by name, so the odd spelling is part of the contract: renaming the handler on one
    // side only would break it.
    engine::World::CallHandler(*enemy.health, "lastbullethitt", {});
    EXPECT_FLOAT_EQ(world->TimeScale(), 1);
    EXPECT_EQ(enemy.counter->deaths, 1);
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FLOAT_EQ(enemy.health->Health, 80);  // no damage: the bullet camera's kill
}

TEST_F(HealthTest, TheDisplayFollowsHealthAndRegenerationStaysWithinRange) {
    Character soldier = MakeCharacter("Soldier");
    engine::SceneObject* bar = Make("Bar", {}, soldier.object);
    auto* drawn = bar->AddComponent<engine::WorldBar>();  // the bar the window draws
    auto* image = Make("HealthImage")->AddComponent<engine::Image>();
    soldier.health->bar = bar;
    soldier.health->HealthImage = image;
    soldier.health->Health = 40;
    soldier.health->Regeneration = 10;
    Frames(1);
    EXPECT_NEAR(bar->GetTransform().LocalScale().x, 0.5f, 1e-6f);
    EXPECT_EQ(bar->GetTransform().LocalScale().y, 1.0f);
    EXPECT_NEAR(drawn->fill, 0.5f, 1e-6f);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-6f);
    Seconds(1);
    EXPECT_NEAR(soldier.health->Health, 50.0f + 10.0f / 60, 1e-3f);  // the first frame too

    // Game time: a stopped clock regenerates nothing.
    world->SetTimeScale(0);
    const float before = soldier.health->Health;
    Frames(30);
    EXPECT_FLOAT_EQ(soldier.health->Health, before);
    world->SetTimeScale(1);

    Seconds(10);
    EXPECT_FLOAT_EQ(soldier.health->Health, 80);  // clamped at the maximum
    soldier.health->Regeneration = -1e6f;
    Frames(1);
    EXPECT_FLOAT_EQ(soldier.health->Health, 0);  // and at 0
    soldier.health->Health = -30;                // a hit below 0
    soldier.health->Regeneration = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(soldier.health->Health, 0);

    // A maximum of 0 shows an empty bar, not NaN.
    soldier.health->MaxHealth = 0;
    Frames(1);
    EXPECT_EQ(bar->GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(drawn->fill, 0.0f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    EXPECT_EQ(soldier.health->Health, 0.0f);
}

TEST_F(HealthTest, TheMissionControllerSeamUsesTheRealHealth) {
    Character player = MakeCharacter("PlayerSoldier", "Player");
    player.health->Health = 10;
    // Sets the maximum and the current health together; raising only the current value would be
    // clamped back in the next frame.
    ASSERT_TRUE(MissionKitHooks::SetHealth(*player.object, 1500));
    EXPECT_FLOAT_EQ(player.health->MaxHealth, 1500);
    EXPECT_FLOAT_EQ(player.health->Health, 1500);
    player.health->Health = 3;
    ASSERT_TRUE(MissionKitHooks::RefillHealth(*player.object));
    // Refills to the maximum set above, not to the default.
    EXPECT_FLOAT_EQ(player.health->Health, 1500);
    // An object without health is reported by the result and not treated as an error.
    EXPECT_FALSE(MissionKitHooks::RefillHealth(*Make("Crate")));
}

}  // namespace
}  // namespace combat_test
