#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Activedeer1.h"
#include "game/combat/CharterScript.h"
#include "game/combat/Chartertwoo.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "tests/game/combat/RunnerScene.h"

namespace combat_test {
namespace {

using engine::Vector3;

// A scripted soldier as the levels place him: kit motor and AI off, his own animator off,
// a walking model (the health's Deerparts) animated, and both path followers on.
struct Soldier {
    engine::SceneObject* object = nullptr;
    CharacterMotor* motor = nullptr;
    AIController* ai = nullptr;
    engine::Animator* own = nullptr;
    engine::SceneObject* model = nullptr;
    engine::Animator* walk = nullptr;
    CharterScript* path = nullptr;
    Chartertwoo* twin = nullptr;
    Selvari_CharacterHealth* health = nullptr;
    Activedeer1* deer = nullptr;

    // Not the opposite of Alerted(): a soldier with only some of his components switched satisfies
    // neither, so a partial change fails whichever state a test expects.
    bool Walking() const {
        return path->Enabled() && twin->Enabled() && walk->Enabled() && !motor->Enabled() &&
               !ai->Enabled() && !ai->IsAware() && !own->Enabled();
    }
    bool Alerted() const {
        return !path->Enabled() && !twin->Enabled() && !walk->Enabled() && motor->Enabled() &&
               ai->Enabled() && ai->IsAware() && own->Enabled();
    }
};

class DeerTest : public RunnerScene {
  protected:
    // The motor, AI and own animator are switched off before any frame runs, so he starts out
    // walking. The followers have no route yet; GiveBody supplies one when a test needs him to
    // move.
    Soldier MakeSoldier(const std::string& name, Vector3 at = {}) {
        Soldier s;
        s.object = Make(name, at);
        s.object->SetTag("Enemy");
        s.motor = s.object->AddComponent<CharacterMotor>();
        s.motor->SetEnabled(false);
        s.ai = s.object->AddComponent<AIController>();
        s.ai->SetEnabled(false);
        s.own = s.object->AddComponent<engine::Animator>();
        s.own->SetEnabled(false);
        s.model = Make(name + "Model", at, s.object);
        s.walk = s.model->AddComponent<engine::Animator>();
        // The state is only made available here. The sentry test later checks whether it is the
        // one being played.
        s.walk->states.push_back({"Rifle Walk", true, {}});
        s.health = s.object->AddComponent<Selvari_CharacterHealth>();
        s.health->Deerparts = s.model;
        s.path = s.object->AddComponent<CharterScript>();
        s.twin = s.object->AddComponent<Chartertwoo>();
        s.deer = s.object->AddComponent<Activedeer1>();
        return s;
    }

    // A physical walker: capsule and a weightless body, on its own one-point path.
    void GiveBody(Soldier& s, Vector3 destination, float speed) {
        s.object->AddComponent<engine::CapsuleCollider>();
        // Gravity would pull the body off its path, since the follower is meant to carry it at a
        // constant height.
        s.object->AddComponent<engine::Rigidbody>()->useGravity = false;
        engine::SceneObject* path = Make(s.object->Name() + "Path");
        Make("Point", destination, path);
        s.path->pathsGiven = path;
        s.path->speed = speed;
        // Both followers sit on the same object; with the twin off, the path alone decides where
        // he goes and how fast.
        s.twin->SetEnabled(false);
    }

    KQ27_Panels_Handler* MakeDialogs() {
        engine::SceneObject* camera = Make("MainCamera");
        camera->SetTag("MainCamera");
        auto* dialogs = camera->AddComponent<KQ27_Panels_Handler>();
        // Created inactive, so finding it active later means that the failure dialog was opened.
        dialogs->failedPanel = Make("Failed", {}, nullptr, false);
        return dialogs;
    }
};

TEST_F(DeerTest, ManagerAlertsItsMembersExceptOnesMarkedIsDeath) {
    Soldier first = MakeSoldier("First");
    Soldier hitInMedium = MakeSoldier("HitInMedium");
    hitInMedium.health->IsDeath = true;
    Soldier last = MakeSoldier("Last");
    // Inactive at first, so the soldiers get a frame to start and can be checked while walking.
    // Activating the object is what raises the alarm.
    engine::SceneObject* alert = Make("PatrolAlert", {}, nullptr, false);
    auto* manager = alert->AddComponent<Activedeer1>();
    manager->Isactivemanger = true;
    // The marked soldier stands between the other two: the alert of the last one shows that the
    // manager skips him and goes on, rather than stopping at him.
    manager->deers = {first.object, hitInMedium.object, last.object};
    Frames(1);
    EXPECT_EQ(first.deer->Anim2.Get(), first.model);  // taken from the health's Deerparts
    EXPECT_TRUE(first.Walking());

    alert->SetActive(true);
    Frames(1);
    EXPECT_TRUE(first.Alerted());
    EXPECT_TRUE(last.Alerted());
    EXPECT_TRUE(hitInMedium.Walking());
    EXPECT_EQ(LogCount("Runnn Deer"), 2);
}

TEST_F(DeerTest, SentryWalksToTheAlarmAfterFifteenSecondsUnlessAlerted) {
    for (bool alertedFirst : {false, true}) {
        SCOPED_TRACE(alertedFirst ? "alerted at 5 s" : "left alone");
        NewWorld();
        Soldier sentry = MakeSoldier("ForL333");
        // With both followers off from the beginning, a path found enabled later must have been
        // switched on by the delayed walk.
        sentry.path->SetEnabled(false);
        sentry.twin->SetEnabled(false);
        Frames(1);  // start: the late walk begins
        Seconds(5);
        if (alertedFirst)
            sentry.deer->RunnDeer();
        // Brings the total to 14.8 s, and the next step to 15.1 s, so the two sets of checks lie
        // close on either side of the 15 s mark.
        Seconds(9.8);
        EXPECT_FALSE(sentry.path->Enabled());
        EXPECT_EQ(sentry.walk->CurrentState(), "");
        Seconds(0.3);
        // An alert is final: the sentry fights on instead of walking back onto his path.
        EXPECT_EQ(sentry.path->Enabled(), !alertedFirst);
        EXPECT_EQ(sentry.walk->CurrentState(), alertedFirst ? "" : "Rifle Walk");
        // The alerted sentry must still satisfy the whole alerted state after the delay has run
        // out, and the undisturbed one must not have slipped into it.
        EXPECT_EQ(sentry.Alerted(), alertedFirst);
    }
}

TEST_F(DeerTest, EachPickUpBoardsTheOfficerAndStartsTheHelicoptersDeparture) {
    engine::SceneObject* helicopter = Make("L7_Helicopter");
    engine::SceneObject* flight = Make("FlightPath");
    Make("Far", {200, 0, 0}, flight);
    auto* heliPath = helicopter->AddComponent<CharterScript>();
    heliPath->pathsGiven = flight;
    heliPath->SetEnabled(false);
    engine::SceneObject* pad = Make("Onheliii", {}, helicopter);
    auto* padTrigger = pad->AddComponent<engine::SphereCollider>();
    padTrigger->isTrigger = true;
    padTrigger->SetRadius(2);
    pad->AddComponent<engine::Rigidbody>()->isKinematic = true;
    pad->AddComponent<Activedeer1>()->heli = helicopter;

    Soldier officer = MakeSoldier("Officer", {0, 0, -10});
    GiveBody(officer, {0, 0, 0}, 5);
    Soldier late = MakeSoldier("LateOfficer", {0, 0, 10});
    GiveBody(late, {0, 0, 0}, 1.5f);
    // Not an enemy: it drives onto the pad and is never taken aboard.
    engine::SceneObject* jeep = Make("Jeep", {8, 0, 0});
    jeep->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    jeep->AddComponent<engine::Rigidbody>()->isKinematic = true;
    engine::SceneObject* jeepRoute = Make("JeepRoute");
    Make("OnThePad", {1.8f, 0, 0}, jeepRoute);
    auto* jeepPath = jeep->AddComponent<CharterScript>();
    jeepPath->pathsGiven = jeepRoute;
    jeepPath->speed = 6;

    auto boarded = [&](const Soldier& s) { return s.object->Parent() == helicopter; };
    ASSERT_TRUE(engine::test::StepUntil(
        *world, [&] { return boarded(officer); }, 600));
    const double pickUp = world->GameTime();
    EXPECT_LT(pickUp, 2);
    auto* body = officer.object->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->freezePositionX && body->freezePositionY && body->freezePositionZ);
    EXPECT_TRUE(body->freezeRotationX && body->freezeRotationY && body->freezeRotationZ);
    EXPECT_FALSE(officer.path->Enabled());
    EXPECT_FALSE(officer.object->GetComponent<engine::CapsuleCollider>()->Enabled());
    EXPECT_FALSE(officer.model->ActiveSelf());
    EXPECT_EQ(jeep->Parent(), nullptr);
    const Vector3 seat = officer.object->GetTransform().LocalPosition();

    // Each pick-up starts the departure: off for 3 s, then speed 3, 4 and 5 a second apart.
    // The second officer boards about 3.5 s after the first and starts the ramp again.
    Seconds(2.9);
    EXPECT_FALSE(heliPath->Enabled());
    ASSERT_TRUE(engine::test::StepUntil(
        *world, [&] { return boarded(late); }, 600));
    const double secondPickUp = world->GameTime();
    EXPECT_GT(secondPickUp - pickUp, 3);
    EXPECT_LT(secondPickUp - pickUp, 4.9);
    struct Sample {
        bool fromSecond;  // seconds after the second pick-up, else after the first
        double at;
        float speed;
    };
    const Sample samples[] = {{false, 4.9, 0}, {false, 5.1, 3}, {false, 6.1, 4},
                              {false, 7.1, 5}, {true, 4.9, 5},  {true, 5.1, 3},
                              {true, 6.1, 4},  {true, 7.1, 5},  {true, 12, 5}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::string(s.fromSecond ? "second" : "first") + " +" + std::to_string(s.at));
        Seconds((s.fromSecond ? secondPickUp : pickUp) + s.at - world->GameTime());
        EXPECT_TRUE(heliPath->Enabled());
        EXPECT_FLOAT_EQ(heliPath->speed, s.speed);
    }
    EXPECT_TRUE(boarded(late));
    EXPECT_EQ(jeep->Parent(), nullptr);
    // The passengers ride along in their seats.
    EXPECT_GT(helicopter->GetTransform().Position().x, 20);
    const Vector3 riding = officer.object->GetTransform().Position();
    const Vector3 expected = helicopter->GetTransform().TransformPoint(seat);
    EXPECT_NEAR(Vector3::Distance(riding, expected), 0, 1e-3f);
}

TEST_F(DeerTest, FailureZoneFailsTheMissionOnce) {
    struct Case {
        const char* name;
        const char* tag;
        bool fails;
    };
    const Case cases[] = {
        {"Onheliii", "Untagged", true},  // the helicopter's pick-up trigger
        {"Soldier", "Enemy", true},
        {"Jeep", "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        KQ27_Panels_Handler* dialogs = MakeDialogs();
        engine::SceneObject* zone = Make("GameFailedd", {0, 0, 10});
        auto* zoneTrigger = zone->AddComponent<engine::BoxCollider>();
        zoneTrigger->isTrigger = true;
        // Covers z 8 to 12. The first mover starts at -5 with speed 10 and reaches it in about 1.3
        // s.
        zoneTrigger->SetSize({4, 4, 4});
        zone->AddComponent<Activedeer1>();

        // Two movers of the case's kind fly through, one after the other.
        std::vector<CharterScript*> movers;
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject* mover = Make(c.name, {0, 0, -5.0f * (i + 1)});
            mover->SetTag(c.tag);
            auto* sphere = mover->AddComponent<engine::SphereCollider>();
            // The pick-up object enters as a trigger and the others as solid colliders, so the
            // zone is tried with both kinds of contact.
            sphere->isTrigger = std::string_view(c.name) == "Onheliii";
            mover->AddComponent<engine::Rigidbody>()->isKinematic = true;
            engine::SceneObject* path = Make("Path" + std::to_string(i));
            Make("Beyond", {0, 0, 30}, path);
            auto* follower = mover->AddComponent<CharterScript>();
            follower->pathsGiven = path;
            follower->speed = 10;
            // The second mover waits, so the first one's effect can be checked before anything
            // else enters.
            follower->SetEnabled(i == 0);
            movers.push_back(follower);
        }
        Seconds(2.5);
        EXPECT_EQ(LogCount("Failllllll"), c.fails ? 1 : 0);
        EXPECT_EQ(dialogs->failedPanel->ActiveSelf(), c.fails);
        // The zone switches its own trigger off when it fails the mission. This is what keeps the
        // second mover from failing it again.
        EXPECT_EQ(zoneTrigger->Enabled(), !c.fails);

        // A retry in place: play goes on and the second one enters.
        world->SetTimeScale(1);
        movers[1]->SetEnabled(true);
        Seconds(4);
        // Past 14 the second mover has left the zone's far side at 12 behind. Without this check,
        // an unchanged log count could merely mean that it never got there.
        EXPECT_GT(movers[1]->GetTransform().Position().z, 14);
        EXPECT_EQ(LogCount("Failllllll"), c.fails ? 1 : 0);
        EXPECT_EQ(LogCount("Failed Callded game_Dialog"), c.fails ? 1 : 0);
    }
}

}  // namespace
}  // namespace combat_test
