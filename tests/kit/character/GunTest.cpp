// The kit's gun: what one shot's ray strikes and skips, the hit record it
// hands over, range and fire rate, the game's hook in place of the plain hit
// step, and the shots it refuses.

#include "kit/character/Gun.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/GunHooks.h"
#include "kit/character/HitRecord.h"
#include "tests/kit/character/KitTest.h"
#include "tests/support/TraceDetails.h"

namespace engine::test {
namespace {

// Keeps every hit record its object receives.
class HitCatcher : public Behaviour {
  public:
    std::vector<HitRecord> hits;
    void OnHit(const HitRecord& hit) { hits.push_back(hit); }
    static void Register() {
        TypeRegistry::Register<HitCatcher>("GunTestHitCatcher")
            .Message("OnHit", &HitCatcher::OnHit);
    }
};

// Each axis gets its own non-fatal check, so one wrong vector reports every axis that is off. A
// failure is reported at these lines, not at the call.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// "Shooter" at the origin facing +z with its own body collider and the gun on its
// child "Rifle"; "Target" straight ahead, 10 m off at the gun's height.
class GunTest : public KitTest {
  protected:
    // The hooks are cleared before the scene is built, because a hit step left installed would
    // take the place of the plain one that most tests here rely on. The closing step runs one
    // frame, so a test body starts with a scene that has already been stepped.
    void SetUp() override {
        KitTest::SetUp();
        HitCatcher::Register();
        GunHooks::ResetForTests();
        PhysicsWorld::Install(*world);
        shooter = world->CreateObject("Shooter");
        motor = shooter->AddComponent<CharacterMotor>();
        // This sphere is centred on the point the gun fires from, so an unaimed shot starts inside
        // the shooter's own collider and has to pass it to reach anything.
        Sphere(shooter, {0, 1.5f, 0}, 0.6f);
        gun = world->CreateObject("Rifle", shooter)->AddComponent<Gun>();
        gun->damage = 25;
        target = MakeTarget("Target", {0, 1.5f, 10});
        Step(*world);
    }
    // The hook is dropped first because it may hold references to a test's locals, which are
    // already gone by now.
    void TearDown() override {
        GunHooks::ResetForTests();
        KitTest::TearDown();
    }

    // Takes the centre in world space and converts it to the object's own space, so the object
    // must be placed before the call. For a target moved to {0, 1.5, 10} with the same centre, the
    // local centre comes out as {0, 0, 0}.
    SphereCollider* Sphere(SceneObject* object, Vector3 center, float radius) {
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->SetCenter(object->GetTransform().InverseTransformPoint(center));
        sphere->SetRadius(radius);
        return sphere;
    }
    // The radius of 0.5 puts the near surface half a metre before `at`: a target at z = 10 is
    // struck at z = 9.5. A null parent leaves the object at the top level.
    SceneObject* MakeTarget(const std::string& name, Vector3 at, SceneObject* parent = nullptr) {
        SceneObject* object = world->CreateObject(name, parent);
        object->GetTransform().SetPosition(at);
        Sphere(object, at, 0.5f);
        object->AddComponent<HitCatcher>();
        return object;
    }
    // The object must carry a HitCatcher, as those from MakeTarget do; the shooter has none. The
    // result refers into the component, so read it before the object is destroyed.
    static const std::vector<HitRecord>& HitsOn(const SceneObject* object) {
        return object->GetComponent<HitCatcher>()->hits;
    }

    SceneObject* shooter = nullptr;
    CharacterMotor* motor = nullptr;
    Gun* gun = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(GunTest, AShotSendsTheStruckObjectOneHitRecordFromItsHolder) {
    EXPECT_EQ(gun->Holder(), shooter) << "the motor above the gun holds it";
    ExpectNear(gun->Origin(), {0, 1.5f, 0});

    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);  // along the holder's forward, past its own body
    // Fatal on purpose: front() on an empty vector below would be undefined.
    ASSERT_EQ(HitsOn(target).size(), 1u);
    const HitRecord& hit = HitsOn(target).front();
    ExpectNear(hit.point, {0, 1.5f, 9.5f});
    ExpectNear(hit.direction, {0, 0, -1});  // back towards the shooter
    EXPECT_FLOAT_EQ(hit.damage, 25);
    EXPECT_EQ(hit.attacker.Get(), shooter);
}

TEST_F(GunTest, TheRayPassesOwnPartsTriggersAndMaskedLayersOnly) {
    constexpr int kEnemyLayer = 8;
    struct Case {
        const char* name;
        bool ownPart;
        bool trigger;
        int layer;
        bool blocks;
    };
    const Case cases[] = {
        {"a part of the shooter", true, false, 0, false},
        {"a trigger volume", false, true, 0, false},
        {"an enemy when the mask leaves out the enemy layer", false, false, kEnemyLayer, false},
        {"any other solid", false, false, 0, true},
    };
    // Clears bit 8 and keeps the other 31, so layer 0 still blocks. The shift is done unsigned and
    // the result, 0xFFFFFEFF, is stored as the signed value -257.
    gun->layerMask = static_cast<int32_t>(~(1u << kEnemyLayer));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Halfway along the line of fire, so a ray that does not pass the blocker stops at z = 4.5
        // and never gets to the target.
        SceneObject* blocker = MakeTarget("Blocker", {0, 1.5f, 5}, c.ownPart ? shooter : nullptr);
        blocker->GetComponent<SphereCollider>()->isTrigger = c.trigger;
        blocker->SetLayer(c.layer);
        // One target serves all the cases, so records from the case before must go or the counts
        // below would add up.
        target->GetComponent<HitCatcher>()->hits.clear();
        Step(*world, 30);  // past the fire rate

        // The result is Hit in every case, since something solid is always on the line. Only the
        // records tell which of the two objects took the shot.
        EXPECT_EQ(gun->FireAt({0, 1.5f, 10}), Gun::Shot::Hit);
        EXPECT_EQ(HitsOn(blocker).size(), c.blocks ? 1u : 0u);
        EXPECT_EQ(HitsOn(target).size(), c.blocks ? 0u : 1u);
        // The blocker has to be gone before the next case puts its own at the same spot.
        world->Destroy(blocker);
        Step(*world);
    }
}

TEST_F(GunTest, NothingWithinRangeIsAMiss) {
    gun->range = 9;  // the target's surface is 9.5 m off
    EXPECT_EQ(gun->Fire(), Gun::Shot::Missed);
    EXPECT_TRUE(HitsOn(target).empty());
    // Waiting out the fire rate leaves range as the only thing that can decide the second shot.
    Step(*world, 30);
    // Just past the 9.5 m surface but short of the centre at 10 m, so range is measured to the
    // point struck.
    gun->range = 9.6f;
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_EQ(HitsOn(target).size(), 1u);
}

TEST_F(GunTest, FireRateCountsGameTime) {
    gun->fireRate = 4;  // a shot every 0.25 s
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Reloading);
    // At 60 frames a second, 0.25 s is 15 frames: after 14 the gun still waits, and the single
    // step below completes the interval.
    Step(*world, 14);
    EXPECT_FALSE(gun->Ready());
    Step(*world);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);

    world->SetTimeScale(0.5f);  // half speed: twice the frames
    // Each frame now adds 1/120 s of game time, so 0.25 s takes 30 frames. The refused shot after
    // 29 must not restart the wait, or the one a frame later would fail too.
    Step(*world, 29);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Reloading);
    Step(*world);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_EQ(HitsOn(target).size(), 3u);
}

TEST_F(GunTest, TheGamesHitStepReplacesThePlainOne) {
    std::vector<std::pair<SceneObject*, HitRecord>> seen;
    // The lambda captures the local `seen` by reference, so it must not stay installed after this
    // test; TearDown removes it.
    GunHooks::hitStep = [&](Gun& firing, SceneObject& struck, const HitRecord& record) {
        EXPECT_EQ(&firing, gun);
        seen.emplace_back(&struck, record);
    };
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().first, target);
    ExpectNear(seen.front().second.point, {0, 1.5f, 9.5f});
    EXPECT_FLOAT_EQ(seen.front().second.damage, 25);
    EXPECT_TRUE(HitsOn(target).empty()) << "the hook decides what is sent";

    Step(*world, 30);
    EXPECT_EQ(gun->Fire({1, 0, 0}), Gun::Shot::Missed);  // a miss never reaches the step
    EXPECT_EQ(seen.size(), 1u);
}

// A shot that leaves the barrel, hit or miss, plays the gun's sound once: on the gun's
// own source when it has one, else at the muzzle. A refused shot and an empty clip are
// silent.
TEST_F(GunTest, EveryShotThatLeavesPlaysTheShotSoundOnce) {
    using nlohmann::json;
    gun->fireRate = 60;
    gun->shotSound.name = "sniper_shot";
    Trace::Clear();
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Reloading);
    Step(*world);
    EXPECT_EQ(gun->Fire({1, 0, 0}), Gun::Shot::Missed);
    const json atMuzzle = {{"call", "one_shot_at"},
                           {"clip", "sniper_shot"},
                           {"object", "One shot audio"},
                           {"point", {0, 1.5, 0}}};
    EXPECT_EQ(TraceDetails("audio"), (std::vector<json>{atMuzzle, atMuzzle}));

    Trace::Clear();
    gun->Object()->AddComponent<AudioSource>();
    Step(*world);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    gun->shotSound.name.clear();
    Step(*world);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_EQ(
        TraceDetails("audio"),
        (std::vector<json>{{{"call", "one_shot"}, {"clip", "sniper_shot"}, {"object", "Rifle"}}}));
}

TEST_F(GunTest, RefusedShotsCastNoRay) {
    // A zero vector has no direction to cast along.
    EXPECT_EQ(gun->Fire(Vector3{}), Gun::Shot::NoAim);

    gun->fireRate = 0;
    EXPECT_EQ(gun->Fire(), Gun::Shot::BadSettings);
    // A count of exactly 1 also shows that the shot without an aim, just before, reported no
    // error.
    EXPECT_EQ(EngineErrorCount(), 1u) << "a bad fire rate is reported";
    gun->fireRate = 4;

    motor->isAlive = false;
    EXPECT_EQ(gun->Fire(), Gun::Shot::HolderDown);
    EXPECT_TRUE(HitsOn(target).empty());

    motor->isAlive = true;
    // No frame has passed since the first refusal, so had any of them started the reload wait,
    // this shot would come back as Reloading.
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit) << "none of the refusals counted as the last shot";
}

// The muzzle faces away from the gun's forward, towards Side. A shot that ignored it would strike
// Target instead, so the two hit lists tell the aims apart.
TEST_F(GunTest, AMuzzleGivesTheOriginAndTheAim) {
    SceneObject* side = MakeTarget("Side", {4, 1, 0});
    SceneObject* muzzle = world->CreateObject("Muzzle", gun->Object());
    muzzle->GetTransform().SetPosition({0, 1, 1});
    muzzle->GetTransform().LookAt({4, 1, 0});
    gun->muzzle = muzzle;
    Step(*world);
    ExpectNear(gun->Origin(), {0, 1, 1});
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_EQ(HitsOn(side).size(), 1u);
    EXPECT_TRUE(HitsOn(target).empty());
}

// A magazine: each shot takes a round, the last starts a reload from the reserve, a dry
// trigger is refused, and the reload takes its time in game seconds.
TEST_F(GunTest, AMagazineEmptiesAndReloadsFromTheReserve) {
    gun->fireRate = 60;
    gun->magazineSize = 2;
    gun->reserve = 3;
    gun->reloadTime = 0.5f;
    EXPECT_EQ(gun->Loaded(), 2);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    Step(*world);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_EQ(gun->Loaded(), 0);
    EXPECT_TRUE(gun->IsReloading());  // the last round started it
    Step(*world);
    EXPECT_EQ(gun->Fire(), Gun::Shot::Empty);
    Step(*world, 29);
    EXPECT_EQ(gun->Loaded(), 2);
    EXPECT_EQ(gun->Reserve(), 1);
    EXPECT_EQ(HitsOn(target).size(), 2u);

    // Reload early: only what the magazine lacks comes from the reserve, and what is left.
    EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
    gun->Reload();
    Step(*world, 31);
    EXPECT_EQ(gun->Loaded(), 2);
    EXPECT_EQ(gun->Reserve(), 0);
    gun->Fire();
    Step(*world);
    gun->Fire();
    Step(*world, 31);
    EXPECT_EQ(gun->Loaded(), 0);  // nothing left to load
    EXPECT_FALSE(gun->IsReloading());
    EXPECT_EQ(gun->Fire(), Gun::Shot::Empty);
}

TEST_F(GunTest, WithoutAMagazineItNeverRunsDry) {
    gun->fireRate = 60;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(gun->Fire(), Gun::Shot::Hit);
        Step(*world);
    }
    EXPECT_EQ(gun->Loaded(), -1);
    gun->Reload();
    EXPECT_FALSE(gun->IsReloading());
}

TEST_F(GunTest, AnEndlessReserveRefillsEveryTime) {
    gun->fireRate = 60;
    gun->magazineSize = 1;
    gun->reloadTime = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gun->Fire(), Gun::Shot::Hit) << "shot " << i;
        Step(*world, 2);
    }
    EXPECT_EQ(gun->Reserve(), -1);
}

}  // namespace
}  // namespace engine::test
