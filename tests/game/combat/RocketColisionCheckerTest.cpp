// Destruction requests (mission objects, explosives and their partners, anything else)
// and a rocket smashing a traffic car into flying pieces.

#include "game/combat/Drulani_RocketColisionChecker.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/combat/DamageTestWorld.h"

namespace combat_test {
namespace {

// Calls show_damgaecar directly on a hub, with no rocket or physics contact involved. Results are
// read from what the request leaves behind: switched-off objects, explosions in the world, sounds
// in the trace, log lines and the objectives' progress.
class RocketColisionCheckerTest : public DamageTestWorld {
  protected:
    void SetUp() override {
        DamageTestWorld::SetUp();
        MakeSoundObject();
        objectives = MakeObjectives();
        hub = MakeHub("control");
    }

    engine::SceneObject* Thing(const std::string& name, std::string_view tag,
                               engine::Vector3 at = {}) {
        engine::SceneObject* object = Make(name, tag);
        object->GetTransform().SetPosition(at);
        return object;
    }

    // Collects the places of all explosion copies by their name. Earlier explosions stay in the
    // list while their objects exist, so tests with several requests compare against a count taken
    // before. Some tests also compare the order, which follows the order in which the explosions
    // were made.
    std::vector<engine::Vector3> ExplosionPoints() const {
        std::vector<engine::Vector3> points;
        world->ForEachObject(
            [&](engine::SceneObject& o) {
                if (o.Name() == "Boom")
                    points.push_back(o.GetTransform().Position());
            },
            false);
        return points;
    }

    int Sounds() const { return TraceCount("audio", "one_shot", "boom"); }

    Pexari_ObjectiveHandler* objectives = nullptr;
    Drulani_RocketColisionChecker* hub = nullptr;
};

// One request has two effects: the object itself blows up, and so does the entry of Mission_OBJ at
// the current level's index. Progress still rises by only one.
TEST_F(RocketColisionCheckerTest, AMissionObjectAdvancesTheObjectivesOnceAndTakesItsLevelsTarget) {
    GlobalScripts::CurrLevelIndex = 2;
    for (int i = 0; i < 4; ++i) {
        hub->Mission_OBJ.emplace_back(
            Thing("Target" + std::to_string(i), "Untagged", {float(10 * i), 0, 0}));
    }
    engine::SceneObject* radio = Thing("Radio", "MissionObj", {1, 2, 3});
    hub->show_damgaecar(radio);

    // No frame is stepped after the index changes, so the request itself must have fetched the
    // level; a value kept from Start would be out of date.
    EXPECT_EQ(hub->curLevel, 2);
    EXPECT_EQ(objectives->Progress, 1);
    EXPECT_FALSE(radio->ActiveSelf());
    // Level 2 picks the target at index 2, which stands at x 20. Its three neighbours must stay.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hub->Mission_OBJ[i]->ActiveSelf(), i != 2) << i;
    EXPECT_EQ(ExplosionPoints(), (std::vector<engine::Vector3>{{1, 2, 3}, {20, 0, 0}}));
    EXPECT_EQ(Sounds(), 2);
    EXPECT_EQ(LogCount("Mission OBj Destroyed "), 1);

    // A second request for the same object (the other hub, a late hit) counts nothing.
    hub->show_damgaecar(radio);
    EXPECT_EQ(objectives->Progress, 1);
    EXPECT_EQ(ExplosionPoints().size(), 2u);
    EXPECT_EQ(Sounds(), 2);
    EXPECT_EQ(LogCount("Mission OBj Destroyed "), 1);
}

TEST_F(RocketColisionCheckerTest, AMissionObjectWithoutATargetForTheLevelStillCounts) {
    hub->Mission_OBJ.emplace_back(Thing("Target0", "Untagged"));
    // With one target, 0 is the only valid index. 5 lies past the end and -1 before the start, and
    // a negative level has to be caught as well, since it would turn into a huge number as an
    // unsigned index.
    for (int32_t level : {5, -1}) {
        SCOPED_TRACE(level);
        GlobalScripts::CurrLevelIndex = level;
        const int32_t before = objectives->Progress;
        const size_t explosions = ExplosionPoints().size();
        hub->show_damgaecar(Thing("Radio", "MissionObj"));
        EXPECT_EQ(objectives->Progress, before + 1);
        EXPECT_EQ(ExplosionPoints().size(), explosions + 1);
        EXPECT_TRUE(hub->Mission_OBJ[0]->ActiveSelf());
    }
    // The log is not cleared between the rounds, so this is one line for each of the two levels.
    EXPECT_EQ(LogCount("Mission OBj Destroyed "), 2);
}

// Explosives and Assosiated_Obj are matched by position: barrel at 0 and 2 takes tank and tower,
// while other at 1 would take bridge. The search compares objects, not names, and goes on after
// the first match.
TEST_F(RocketColisionCheckerTest, AnExplosiveListedTwiceTakesBothPartners) {
    engine::SceneObject* barrel = Thing("Barrel", "explosive");
    engine::SceneObject* other = Thing("Barrel", "explosive");  // same name, other object
    engine::SceneObject* tank = Thing("Tank", "tank", {5, 0, 0});
    engine::SceneObject* bridge = Thing("Bridge", "Untagged");
    engine::SceneObject* tower = Thing("Tower", "Untagged", {7, 0, 0});
    hub->Explosives = {barrel, other, barrel};
    hub->Assosiated_Obj = {tank, bridge, tower};

    hub->show_damgaecar(barrel);
    EXPECT_FALSE(barrel->ActiveSelf());
    EXPECT_FALSE(tank->ActiveSelf());
    EXPECT_FALSE(tower->ActiveSelf());
    EXPECT_TRUE(bridge->ActiveSelf());
    EXPECT_TRUE(other->ActiveSelf());
    EXPECT_EQ(LogCount("Obj Destroyed"), 2);
    // The barrel explodes once although it is listed twice, and each partner explodes once, which
    // makes three explosions and three sounds.
    EXPECT_EQ(ExplosionPoints(), (std::vector<engine::Vector3>{{0, 0, 0}, {5, 0, 0}, {7, 0, 0}}));
    EXPECT_EQ(Sounds(), 3);
    EXPECT_EQ(hub->temp.Get(), barrel);  // the last entry examined
    EXPECT_EQ(objectives->Progress, 0);
}

// The partner list applies only to an explosive that is found in Explosives. Every other request
// destroys the one object, writes no log line and leaves the objectives alone.
TEST_F(RocketColisionCheckerTest, AnUnlistedExplosiveOrAnyOtherTagExplodesAlone) {
    engine::SceneObject* listed = Thing("Listed", "explosive");
    engine::SceneObject* partner = Thing("Partner", "Untagged");
    hub->Explosives = {listed};
    hub->Assosiated_Obj = {partner};
    for (const char* tag : {"explosive", "tank", "Enemy"}) {
        SCOPED_TRACE(tag);
        // Clearing the log in each round lets the check below speak for that tag alone.
        engine::DebugLog::Clear();
        const size_t explosions = ExplosionPoints().size();
        engine::SceneObject* thing = Thing("Thing", tag);
        hub->show_damgaecar(thing);
        EXPECT_FALSE(thing->ActiveSelf());
        EXPECT_EQ(ExplosionPoints().size(), explosions + 1);
        EXPECT_TRUE(engine::DebugLog::Entries().empty());
    }
    EXPECT_TRUE(partner->ActiveSelf());
    EXPECT_EQ(objectives->Progress, 0);
    hub->show_damgaecar(nullptr);  // nothing to destroy
}

// Second sits at index 1 but there is only a partner at index 0. The explosive itself must still
// go, and the partner that belongs to First must not be taken in its place.
TEST_F(RocketColisionCheckerTest, AShortPartnerListIsReportedNotOverrun) {
    engine::SceneObject* first = Thing("First", "explosive");
    engine::SceneObject* second = Thing("Second", "explosive");
    engine::SceneObject* partner = Thing("Partner", "Untagged");
    hub->Explosives = {first, second};
    hub->Assosiated_Obj = {partner};
    hub->show_damgaecar(second);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_TRUE(partner->ActiveSelf());
    // The message names the hub's object, the index and the explosive, which is what someone needs
    // to find the gap in the scene's lists.
    EXPECT_EQ(LogCount("Drulani_RocketColisionChecker on Hub_control: Assosiated_Obj has no entry "
                       "1 for explosive Second"),
              1);
}

TEST_F(RocketColisionCheckerTest, WithoutTheSoundObjectTheExplosionIsSilent) {
    // The sound object is found by its tag. The frame after Destroy lets the removal take effect
    // before the request is made.
    world->Destroy(world->FindWithTag("UI"));
    Frames(1);
    hub->show_damgaecar(Thing("Crate", "Untagged"));
    EXPECT_EQ(ExplosionPoints().size(), 1u);
    EXPECT_EQ(Sounds(), 0);
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

TEST_F(RocketColisionCheckerTest, StartTakesTheLevelIndex) {
    GlobalScripts::CurrLevelIndex = 6;
    // This component is added after the index is set and gets no request, so the level can only
    // have come from its start in the next frame.
    auto* late = Make("Rocket")->AddComponent<Drulani_RocketColisionChecker>();
    Frames(1);
    EXPECT_EQ(late->curLevel, 6);
}

// Here the path is the real one: a moving rocket touches a car through physics, and the checker on
// the rocket responds. The two tests differ only in the car's tag.
class RocketSmashTest : public DamageTestWorld {
  protected:
    void SetUp() override {
        DamageTestWorld::SetUp();
        MakeSoundObject();
        // The wreck: a body and three loose parts, one of them with a body of its own.
        wreck = world->CreateTemplate("Wreck");
        for (const char* part : {"Door", "Wheel", "Hood"}) {
            engine::SceneObject* piece = world->CreateObject(part, wreck);
            piece->GetTransform().SetLocalPosition({1, 0, 0});
        }
        // Hood brings its own body, the case in which a piece must not be given a second one.
        wreck->FindChild("Hood")->AddComponent<engine::Rigidbody>();
        boom = world->CreateTemplate("Boom");

        rocket = Make("Rocket");
        rocket->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        rocketBody = rocket->AddComponent<engine::Rigidbody>();
        // Without gravity the rocket flies level along z and cannot drop below the car.
        rocketBody->useGravity = false;
        auto* checker = rocket->AddComponent<Drulani_RocketColisionChecker>();
        checker->bulletCarExplosion.object = boom;
        checker->dummyCar.object = wreck;
        checker->expsound.AssignName("boom");
    }

    // The quarter turn lays the car's 4-unit length along x, so its near face is at z 9. It also
    // makes a wreck that ignores the rotation easy to tell from a correct one.
    engine::SceneObject* MakeCar(std::string_view tag) {
        engine::SceneObject* car = Make("Car", tag);
        car->GetTransform().SetPosition({0, 0, 10});
        car->GetTransform().SetRotation(engine::Quaternion::AngleAxis(90, engine::Vector3::Up()));
        car->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 4});
        return car;
    }

    /// Fires the rocket through the car's place.
    void Fire() {
        // One second at 20 units a second is twice the distance to the car at z 10, so the rocket
        // has time to meet it.
        rocketBody->velocity = {0, 0, 20};
        Seconds(1);
    }

    // Looks only at objects without a parent. A wreck that was not taken apart would give one
    // entry instead of four, and the wreck template is not expected to appear at all.
    std::vector<engine::SceneObject*> Pieces() const {
        std::vector<engine::SceneObject*> found;
        for (engine::SceneObject* root : world->Roots()) {
            const std::string& name = root->Name();
            if (name == "Wreck" || name == "Door" || name == "Wheel" || name == "Hood")
                found.push_back(root);
        }
        return found;
    }

    engine::SceneObject* wreck = nullptr;
    engine::SceneObject* rocket = nullptr;
    engine::Rigidbody* rocketBody = nullptr;
};

TEST_F(RocketSmashTest, ATrafficCarBecomesFlyingPiecesGone3sLater) {
    engine::SceneObject* car = MakeCar("TrafficCar");
    // Fire would run a full second. Stopping on the frame in which the car vanishes catches the
    // pieces close to where they started, before they have flown off.
    rocketBody->velocity = {0, 0, 20};
    ASSERT_TRUE(engine::test::StepUntil(
        *world, [&] { return !car->ActiveSelf(); }, 120));

    std::vector<engine::SceneObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);  // the root included
    // The limits below all allow zero, so pieces that merely hang still would pass them. This flag
    // asks for at least one that moves sideways.
    bool sideways = false;
    for (engine::SceneObject* piece : pieces) {
        SCOPED_TRACE(piece->Name());
        EXPECT_EQ(piece->Parent(), nullptr);
        // Exactly one body each: added for the root, Door and Wheel, kept for Hood.
        ASSERT_EQ(piece->GetComponents<engine::Rigidbody>().size(), 1u);
        const engine::Vector3 v = piece->GetComponent<engine::Rigidbody>()->velocity;
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 10.0f);
        EXPECT_LE(std::abs(v.x), 10.0f);
        EXPECT_LE(std::abs(v.z), 10.0f);
        sideways = sideways || v.x != 0 || v.z != 0;
    }
    EXPECT_TRUE(sideways);
    // The wreck stood where the car stood, turned as it was; the parts kept their places.
    engine::SceneObject* body = world->FindPath("Wreck");
    ASSERT_NE(body, nullptr);
    EXPECT_LT(engine::Vector3::Distance(body->GetTransform().Position(), {0, 0, 10}), 0.5f);
    // The part's local offset (1, 0, 0), turned 90 degrees about the vertical, becomes (0, 0, -1),
    // so Door belongs at z 9.
    EXPECT_LT(
        engine::Vector3::Distance(world->FindPath("Door")->GetTransform().Position(), {0, 0, 9}),
        0.5f);
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(TraceCount("audio", "one_shot", "boom"), 1);

    // The references turn false once their objects are destroyed, whereas the plain pointers in
    // pieces must not be used after that.
    std::vector<engine::ObjectRef> refs(pieces.begin(), pieces.end());
    // 3 s are 180 frames, so the pieces must last through 179 and be gone after one more.
    Frames(179);
    for (const engine::ObjectRef& ref : refs) EXPECT_TRUE(ref);
    Frames(1);
    for (const engine::ObjectRef& ref : refs) EXPECT_FALSE(ref);
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

TEST_F(RocketSmashTest, AnyOtherCarIsLeftAlone) {
    engine::SceneObject* car = MakeCar("Car");
    Fire();
    EXPECT_TRUE(car->ActiveSelf());
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(Explosions(), 0);
}

}  // namespace
}  // namespace combat_test
