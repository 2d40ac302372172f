// Trigger enter/stay/exit over physics steps: who takes part, what the
// callbacks carry and to whom, what ends a pair, callbacks that change the
// scene, and sweeping of fast movers (but not of teleports).

#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

using Entries = std::vector<std::string>;

/// Moves its object by `perFrame` in every update, as a game script would.
class Mover : public Behaviour {
  public:
    // Metres added per frame, not per second: Update doesn't scale it by the frame time, so {3, 0,
    // 0} is a 3 m jump between two steps.
    Vector3 perFrame;
    static void Register() {
        TypeRegistry::Register<Mover>("Mover").Field("perFrame", &Mover::perFrame);
    }
    // Translate is a walk and not a Teleport, so the sweep tests can count on the path between two
    // frames being examined.
    void Update() override { GetTransform().Translate(perFrame); }
};

class TriggerTest : public PhysicsTest {
  public:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Mover sits in this file's unnamed namespace, so no other file can register it.
        Mover::Register();
    }

    /// A 2 m trigger box at the origin with a recorder "Zone".
    SceneObject* Zone(Vector3 size = {2, 2, 2}) {
        // The size is the full side length: the default box spans -1 to 1 on each axis. The zone
        // gets no body, so whether a pair is reported hangs on what a test adds.
        SceneObject* zone = Object("Zone", {0, 0, 0});
        Box(zone, size, /*trigger=*/true);
        PhysicsRecorder::AddTo(*zone, "Zone");
        return zone;
    }
    /// A 0.5 m sphere at x = -3 with a recorder "Ball".
    SceneObject* Ball(bool withRecorder = true) {
        // The sphere's near side is at -2.5, which leaves 1.5 m to the default zone. Without a
        // recorder the log holds only what the zone hears.
        SceneObject* ball = Object("Ball", {-3, 0, 0});
        Sphere(ball, 0.5f);
        if (withRecorder)
            PhysicsRecorder::AddTo(*ball, "Ball");
        return ball;
    }
    // Also sets y and z to 0. It goes through SetPosition, so a later step treats it as movement
    // along a path, unlike Teleport.
    void MoveTo(SceneObject* o, float x) { o->GetTransform().SetPosition({x, 0, 0}); }
};

// Each case adds one thing to one side of an otherwise static pair. Where the pair is reported,
// both recorders hear it, whichever side carries the body.
TEST_F(TriggerTest, EnterStayExitNeedABodyOrACharacterOnEitherSide) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&, SceneObject* zone, SceneObject* ball)> arrange;
        bool reported;
    } cases[] = {
        {"kinematic body on the mover",
         [](TriggerTest& t, SceneObject*, SceneObject* b) { t.Body(b, /*kinematic=*/true); }, true},
        {"dynamic body on the mover",
         [](TriggerTest& t, SceneObject*, SceneObject* b) { t.Body(b, false, /*gravity=*/false); },
         true},
        {"character collider",
         [](TriggerTest&, SceneObject*, SceneObject* b) {
             b->GetComponent<Collider>()->characterBody = true;
         },
         true},
        {"kinematic body on the trigger",
         [](TriggerTest& t, SceneObject* z, SceneObject*) { t.Body(z, true); }, true},
        {"two static colliders", [](TriggerTest&, SceneObject*, SceneObject*) {}, false},
    };
    // All cases run in the one world of this test, so each round has to remove its objects and
    // empty the log before the next begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* zone = Zone();
        SceneObject* ball = Ball();
        c.arrange(*this, zone, ball);
        StepPhysics();
        // The ball is still at -3, so this step must be silent; it also gives the ball a stepped
        // position to move from.
        EXPECT_EQ(CallbackRecorder::Take(), Entries{});
        MoveTo(ball, -1.2f);  // reaches x = -0.7, inside the box
        StepPhysics();
        // An entry reads hearer:event:other. The order is part of the expectation: the trigger's
        // side hears before the collider that came in.
        Entries enter{"Zone:enter:Ball", "Ball:enter:Zone"};
        EXPECT_EQ(CallbackRecorder::Take(), c.reported ? enter : Entries{});
        // One stay for each side per step, so two steps give four entries. The step that reported
        // the enter gave no stay of its own.
        StepPhysics(2);
        Entries stays{"Zone:stay:Ball", "Ball:stay:Zone", "Zone:stay:Ball", "Ball:stay:Zone"};
        EXPECT_EQ(CallbackRecorder::Take(), c.reported ? stays : Entries{});
        // The sphere's near side is now at 1.6 - 0.5 = 1.1, past the face of the box at 1.
        MoveTo(ball, 1.6f);  // just clear of the box
        StepPhysics();
        Entries exit{"Zone:exit:Ball", "Ball:exit:Zone"};
        EXPECT_EQ(CallbackRecorder::Take(), c.reported ? exit : Entries{});
        // An exit is reported once; a further step with the pair apart adds nothing.
        StepPhysics();
        EXPECT_EQ(CallbackRecorder::Take(), Entries{});
        // Destroyed objects go at the end of a frame, hence the world step below. The log is
        // cleared after it, since the ending frame may still write entries.
        world->Destroy(zone);
        world->Destroy(ball);
        world->Step(kFrameStep);
        CallbackRecorder::Clear();
    }
}

// The car has the body but no collider, and its child bumper has the collider but no body. One
// overlap must therefore reach the collider's object and, separately, the object of the body it
// belongs to.
TEST_F(TriggerTest, CallbacksNameTheOtherSideAndReachTheBodysObject) {
    SceneObject* zone = Zone();
    auto* zoneRecorder = zone->GetComponent<PhysicsRecorder>();
    SceneObject* car = Object("Car", {-3, 0, 0});
    Body(car, /*kinematic=*/true);
    auto* carRecorder = PhysicsRecorder::AddTo(*car, "Car");
    // The position is in world space, so the bumper sits 0.5 m ahead of the car and keeps that
    // offset when the car moves.
    SceneObject* bumper = Object("Bumper", {-2.5f, 0, 0}, car);
    Collider* bumperCollider = Sphere(bumper, 0.5f);
    PhysicsRecorder::AddTo(*bumper, "Bumper");
    StepPhysics();

    // The bumper's centre goes to -1.5 + 0.5 = -1 and its front to -1 + 0.5 = -0.5, past the
    // zone's face at -1.
    car->GetComponent<Rigidbody>()->MovePosition({-1.5f, 0, 0});  // the bumper reaches -0.5
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"Zone:enter:Bumper", "Bumper:enter:Zone", "Car:enter:Zone"}));
    // The zone hears one enter, not one per listening object, and it tells the touching collider,
    // that collider's object and the body's object apart.
    EXPECT_EQ(zoneRecorder->lastTrigger.otherCollider, bumperCollider);
    EXPECT_EQ(zoneRecorder->lastTrigger.otherObject.Get(), bumper);
    EXPECT_EQ(zoneRecorder->lastTrigger.otherBodyObject.Get(), car);
    EXPECT_EQ(carRecorder->lastTrigger.otherCollider, zone->GetComponent<Collider>());
    // The zone has no body, so this reference is empty; a callback has to check it before use.
    EXPECT_FALSE(carRecorder->lastTrigger.otherBodyObject);
}

// The ball is left overlapping in each case, so an exit can come only from the change itself. With
// the collider or object off the ball no longer hears its exit; with just the body off it does,
// because two static colliders make no pair.
TEST_F(TriggerTest, DisablingOrDeactivatingTheOtherSideEndsThePairButDestroyingDoesNot) {
    struct Case {
        const char* name;
        std::function<void(World&, SceneObject* ball)> end;
        Entries expected;
    } cases[] = {
        {"collider disabled",
         [](World&, SceneObject* b) { b->GetComponent<Collider>()->SetEnabled(false); },
         {"Zone:exit:Ball"}},
        {"object deactivated",
         [](World&, SceneObject* b) { b->SetActive(false); },
         {"Zone:exit:Ball"}},
        {"body disabled",
         [](World&, SceneObject* b) { b->GetComponent<Rigidbody>()->SetEnabled(false); },
         {"Zone:exit:Ball", "Ball:exit:Zone"}},
        {"object destroyed", [](World& w, SceneObject* b) { w.Destroy(b); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* zone = Zone();
        SceneObject* ball = Ball();
        // In the destroy case the raw pointer dangles once the frame has ended. The reference then
        // yields null, and the cleanup below skips the ball.
        ObjectRef ballRef(ball);
        Body(ball, true);
        MoveTo(ball, 0);
        StepPhysics();
        ASSERT_EQ(CallbackRecorder::Take(), (Entries{"Zone:enter:Ball", "Ball:enter:Zone"}));
        c.end(*world, ball);
        // More than one step, so that an exit sent again in a later step would show up as an extra
        // entry.
        StepPhysics(3);
        // Stays may come while a destroyed ball waits for the end of its frame.
        Entries exits;
        for (const std::string& e : CallbackRecorder::Take()) {
            if (e.find(":exit:") != std::string::npos)
                exits.push_back(e);
        }
        EXPECT_EQ(exits, c.expected);
        world->Destroy(zone);
        if (SceneObject* left = ballRef.Get())
            world->Destroy(left);
        world->Step(kFrameStep);
    }
}

TEST_F(TriggerTest, CallbacksThatDeactivateOrDestroyDoNotBreakTheDelivery) {
    SceneObject* zone = Zone();
    SceneObject* balls[3];
    for (int i = 0; i < 3; ++i) {
        // The z values are -0.9, 0 and 0.9. Neighbours 0.9 apart with a radius of 0.3 don't touch
        // each other, yet each will lie in the zone, which ends at z = 1 and -1.
        balls[i] = Object("Ball" + std::to_string(i), {-5, 0, 0.9f * (i - 1)});
        Sphere(balls[i], 0.3f);
        Body(balls[i], true);
        PhysicsRecorder::AddTo(*balls[i], "Ball" + std::to_string(i));
    }
    // Runs for each of the zone's three enters, in the middle of the delivery. The first two
    // changes are guarded so they happen once; the zone is destroyed again while already pending,
    // which must be harmless too.
    zone->GetComponent<PhysicsRecorder>()->onEnter = [&](PhysicsRecorder&) {
        if (balls[1]->ActiveSelf())
            balls[1]->SetActive(false);
        if (!balls[2]->IsDestroyPending())
            world->Destroy(balls[2]);
        world->Destroy(zone);
    };
    StepPhysics();
    // Moves along x only, from -5 to 0, so the three enters fall in the same step and are
    // delivered as one batch.
    for (SceneObject* b : balls) b->GetTransform().Translate({5, 0, 0});
    StepPhysics();
    // Ball1 went inactive before its turn: the zone still hears of it, Ball1
    // does not; Ball2 is only going, so both sides hear.
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"Zone:enter:Ball0", "Ball0:enter:Zone", "Zone:enter:Ball1",
                       "Zone:enter:Ball2", "Ball2:enter:Zone"}));
    world->Step(kFrameStep);  // the zone and Ball2 go at the end of a frame
    CallbackRecorder::Clear();
    StepPhysics(2);  // nobody hears of the destroyed zone
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});
}

TEST_F(TriggerTest, FastMoversAreSweptThroughAThinTrigger) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&, SceneObject* mover)> arrange;
        Vector3 zoneSize;
        Vector3 zoneAt;
    } cases[] = {
        {"sphere with a body, moved 3 m a frame by a behaviour",
         [](TriggerTest& t, SceneObject* m) {
             t.Sphere(m, 0.25f);
             t.Body(m, true);
             m->AddComponent<Mover>()->perFrame = {3, 0, 0};
         },
         {0.05f, 4, 4},
         {}},
        {"sphere with a body at 300 m/s",
         [](TriggerTest& t, SceneObject* m) {
             t.Sphere(m, 0.25f);
             // Gravity is off so that the flight stays level at y = 0.
             t.Body(m, false, /*gravity=*/false)->velocity = {300, 0, 0};
         },
         {0.05f, 4, 4},
         {}},
        {"character capsule whose foot crosses a small trigger",
         [](TriggerTest& t, SceneObject* m) {
             t.Capsule(m, 0.3f, 2)->characterBody = true;
             m->AddComponent<Mover>()->perFrame = {3, 0, 0};
         },
         {0.05f, 0.2f, 0.2f},
         {0, -0.8f, 0}},
        {"box with a body, moved by a behaviour",
         [](TriggerTest& t, SceneObject* m) {
             t.Box(m, {0.5f, 0.5f, 0.5f});
             t.Body(m, true);
             m->AddComponent<Mover>()->perFrame = {3, 0, 0};
         },
         {0.05f, 4, 4},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* zone = Zone(c.zoneSize);
        zone->GetTransform().SetPosition(c.zoneAt);
        SceneObject* mover = Object("Mover", {-10.1f, 0, 0});
        c.arrange(*this, mover);
        for (int frame = 0; frame < 12; ++frame) {
            world->Step(kFrameStep);
            // Never inside at a step: every crossing falls between two.
            ASSERT_GT(std::abs(mover->GetTransform().Position().x), 0.3f);
        }
        ASSERT_GT(mover->GetTransform().Position().x, 10);
        // A crossing yields its enter and its exit once each although no step saw an overlap. The
        // mover has no recorder, so only the zone's entries appear.
        EXPECT_EQ(CallbackRecorder::Take(), (Entries{"Zone:enter:Mover", "Zone:exit:Mover"}));
        world->Destroy(zone);
        world->Destroy(mover);
        world->Step(kFrameStep);
        CallbackRecorder::Clear();
    }
}

// The thin zone stands at x = 0 with the ball going between -3 and 3, so teleport and walk cover
// the same line and differ only in how the position is set.
TEST_F(TriggerTest, ATeleportIsNotSweptButTheWalkBackIs) {
    Zone({0.05f, 4, 4});
    SceneObject* ball = Ball(/*withRecorder=*/false);
    Body(ball, true);
    StepPhysics();
    ball->GetTransform().Teleport({3, 0, 0});
    // A second step makes sure that the jump isn't swept one step late.
    StepPhysics(2);
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});

    // A spawn at a point is a teleport too.
    SceneObject* copy = world->Spawn(*ball, {-3, 0, 0}, Quaternion::Identity());
    StepPhysics();
    copy->GetTransform().Teleport({3, 0, 0});
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});

    // The same distance as the teleport, but by SetPosition, so the crossing counts.
    MoveTo(ball, -3);
    StepPhysics(2);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"Zone:enter:Ball", "Zone:exit:Ball"}));
}

// A ray cast between the teleport and the step catches up with the scene first; the step must
// still know the jump for one.
TEST_F(TriggerTest, ATeleportSeenFirstByARayCastIsNotSwept) {
    Zone({0.05f, 4, 4});
    SceneObject* ball = Ball(/*withRecorder=*/false);
    Body(ball, true);
    StepPhysics();
    ball->GetTransform().Teleport({3, 0, 0});
    RaycastHit hit;
    // No step has run since the teleport, yet the ray from y = 5 straight down must already find
    // the ball at x = 3. That makes the query take in the new position before the step does.
    EXPECT_TRUE(physics->Raycast({3, 5, 0}, {0, -1, 0}, 10, ~0u, hit));
    EXPECT_EQ(hit.object.Get(), ball);
    StepPhysics(2);
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});
}

}  // namespace
}  // namespace engine::test
