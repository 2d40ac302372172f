// The physics hears of moves from the transforms it watches (the objects its
// colliders sit on and their ancestors) and looks at nothing else: every way a
// collider can move, appear or go must still reach the next ray cast and the
// next step, and the watch must end with the colliders.

#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

using Entries = std::vector<std::string>;

class ChangeListTest : public PhysicsTest {
  protected:
    // A kinematic ball resting at the origin, hearing its trigger callbacks.
    SceneObject* Probe() {
        SceneObject* probe = Object("Probe", {0, 0, 0});
        Sphere(probe, 0.5f);
        Body(probe, /*kinematic=*/true);
        PhysicsRecorder::AddTo(*probe, "Probe");
        return probe;
    }
    // A still trigger box, far from the probe.
    SceneObject* Zone(SceneObject* parent = nullptr) {
        SceneObject* zone = Object("Zone", {20, 0, 0}, parent);
        Box(zone, {1, 1, 1}, /*trigger=*/true);
        return zone;
    }
    // The distance to the first solid along +x from (-10, 0, 0); -1 for none.
    float HitAlongX() {
        RaycastHit hit;
        RaycastOptions options;
        options.includeTriggers = true;
        if (!physics->Raycast({-10, 0, 0}, {1, 0, 0}, 100, kAllLayers, hit, options))
            return -1;
        return hit.distance;
    }
    // A frame that runs no physics step (no game time passes) but ends with
    // the destroys asked for.
    void FrameWithoutStep() { world->Step(0); }
};

TEST_F(ChangeListTest, AMovedStillColliderIsSeenByTheNextRayCastAndTheNextStep) {
    Probe();
    SceneObject* zone = Zone();
    StepPhysics();
    EXPECT_NEAR(HitAlongX(), 9.5f, 1e-4f);  // the probe

    zone->GetTransform().Teleport({-5, 0, 0});
    EXPECT_NEAR(HitAlongX(), 4.5f, 1e-4f);
    zone->GetTransform().Teleport({0.5f, 0, 0});
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{"Probe:enter:Zone"});
    zone->GetTransform().Teleport({20, 0, 0});
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{"Probe:exit:Zone"});
}

TEST_F(ChangeListTest, ACollidersAncestorsMovingOrTakingItElsewhereMoveIt) {
    Probe();
    SceneObject* top = Object("Top", {0, 0, 0});
    SceneObject* middle = Object("Middle", {0, 0, 0}, top);
    SceneObject* zone = Zone(middle);
    SceneObject* other = Object("Other", {0, 0, 0});
    StepPhysics();

    top->GetTransform().SetPosition({-25, 0, 0});  // the zone to (-5, 0, 0)
    EXPECT_NEAR(HitAlongX(), 4.5f, 1e-4f);
    middle->GetTransform().SetLocalScale({4, 4, 4});  // the zone to (55, 0, 0), 4 wide
    EXPECT_NEAR(HitAlongX(), 9.5f, 1e-4f);
    middle->GetTransform().SetLocalScale({1, 1, 1});
    top->GetTransform().Teleport({-19.8f, 0, 0});  // onto the probe
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{"Probe:enter:Zone"});

    // Under another parent, the old ones no longer move it, the new one does.
    zone->SetParent(other, /*keepWorldPose=*/false);  // at (20, 0, 0)
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{"Probe:exit:Zone"});
    top->GetTransform().Teleport({-20, 0, 0});
    EXPECT_NEAR(HitAlongX(), 9.5f, 1e-4f);
    other->GetTransform().Teleport({-25, 0, 0});
    EXPECT_NEAR(HitAlongX(), 4.5f, 1e-4f);
    other->GetTransform().Teleport({-20, 0, 0});
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{"Probe:enter:Zone"});
}

TEST_F(ChangeListTest, DeactivatedOrDisabledCollidersGoAndComeBackWhereTheyAreThen) {
    struct Case {
        const char* name;
        std::function<void(SceneObject* zone, bool on)> turn;
    };
    const Case cases[] = {
        {"deactivate the parent",
         [](SceneObject* zone, bool on) { zone->Parent()->SetActive(on); }},
        {"disable the collider",
         [](SceneObject* zone, bool on) { zone->GetComponent<Collider>()->SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // a world of its own
        SetUp();
        Probe();
        SceneObject* holder = Object("Holder", {0, 0, 0});
        SceneObject* zone = Zone(holder);
        zone->GetTransform().SetPosition({0.5f, 0, 0});
        StepPhysics();
        EXPECT_EQ(CallbackRecorder::Take(), Entries{"Probe:enter:Zone"});

        c.turn(zone, false);
        StepPhysics();
        EXPECT_EQ(CallbackRecorder::Take(), Entries{"Probe:exit:Zone"});
        EXPECT_EQ(physics->ColliderCount(), 1u);
        // Moved while out: seen where it is when it comes back.
        holder->GetTransform().SetPosition({-5.5f, 0, 0});
        c.turn(zone, true);
        EXPECT_NEAR(HitAlongX(), 4.5f, 1e-4f);
        StepPhysics();
        EXPECT_EQ(CallbackRecorder::Take(), Entries{});
        holder->GetTransform().Teleport({0, 0, 0});
        StepPhysics();
        EXPECT_EQ(CallbackRecorder::Take(), Entries{"Probe:enter:Zone"});
    }
}

TEST_F(ChangeListTest, CollidersDestroyedWithAMoveNotYetSeenAreGoneAndLeaveNothingWatched) {
    SceneObject* probe = Probe();
    SceneObject* top = Object("Top", {0, 0, 0});
    SceneObject* zone = Zone(top);
    SceneObject* lone = Object("Lone", {-5, 0, 0});
    SphereCollider* loneSphere = Sphere(lone, 0.5f);
    StepPhysics();
    EXPECT_NEAR(HitAlongX(), 4.5f, 1e-4f);
    EXPECT_EQ(physics->WatchedCount(), 4u);  // probe, top, zone, lone

    // Moved, reshaped, then gone before any query or step caught up.
    lone->GetTransform().SetPosition({-6, 0, 0});
    loneSphere->SetRadius(2);
    world->Destroy(lone);
    top->GetTransform().SetPosition({-19.5f, 0, 0});
    world->Destroy(zone);
    FrameWithoutStep();
    EXPECT_NEAR(HitAlongX(), 9.5f, 1e-4f);
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});
    EXPECT_EQ(physics->ColliderCount(), 1u);
    EXPECT_EQ(physics->WatchedCount(), 1u);  // the top went with its only collider

    top->GetTransform().SetPosition({0, 0, 0});  // no longer watched: nothing to see
    world->Destroy(probe);
    FrameWithoutStep();
    EXPECT_FLOAT_EQ(HitAlongX(), -1);
    EXPECT_EQ(physics->WatchedCount(), 0u);
}

// A body joining or leaving an ancestor changes which colliders take part.
TEST_F(ChangeListTest, ABodyAddedAboveStillCollidersOrTakenAwayIsSeen) {
    SceneObject* rock = Object("Rock", {0, 0, 0});  // no body: meets no trigger
    Sphere(rock, 0.5f);
    PhysicsRecorder::AddTo(*rock, "Rock");
    SceneObject* holder = Object("Holder", {0, 0, 0});
    SceneObject* zone = Zone(holder);
    zone->GetTransform().SetPosition({0.5f, 0, 0});
    StepPhysics(2);
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});

    Rigidbody* body = Body(holder, /*kinematic=*/true);
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{"Rock:enter:Zone"});
    body->SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(CallbackRecorder::Take(), Entries{"Rock:exit:Zone"});
}

// Hits at the same distance go to the collider with the earlier entry,
// whichever of them moved last.
TEST_F(ChangeListTest, EqualHitsDoNotDependOnWhichColliderMovedLast) {
    SceneObject* first = Object("First", {0, 0, 0});
    Box(first, {1, 1, 1});
    SceneObject* second = Object("Second", {0, 0, 0});
    Box(second, {1, 1, 1});
    StepPhysics();
    for (SceneObject* mover : {first, second, first}) {
        SCOPED_TRACE(mover->Name());
        mover->GetTransform().SetPosition({30, 0, 0});
        EXPECT_NEAR(HitAlongX(), 9.5f, 1e-4f);
        mover->GetTransform().SetPosition({0, 0, 0});
        RaycastHit hit;
        ASSERT_TRUE(physics->Raycast({-10, 0, 0}, {1, 0, 0}, 100, kAllLayers, hit));
        EXPECT_EQ(hit.object.Get(), first);
        std::vector<RaycastHit> all = physics->RaycastAll({-10, 0, 0}, {1, 0, 0}, 100, kAllLayers);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].object.Get(), first);
        EXPECT_EQ(all[1].object.Get(), second);
    }
}

}  // namespace
}  // namespace engine::test
