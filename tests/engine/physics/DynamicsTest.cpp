// Bodies under physics: integration, freezes, kinematic moves, forces, the
// time scale, resting on the ground with one contact enter, and bad values.

#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

using Entries = std::vector<std::string>;
// Must equal the fixed step of the physics, since the expected speeds and positions below are
// worked out from it.
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

class DynamicsTest : public PhysicsTest {
  public:
    // The ground gets a collider but no Rigidbody, so it stays put. Its recorder writes down the
    // ground's side of each contact, which tests that compare the whole record have to expect.
    SceneObject* Ground(Vector3 size = {40, 1, 40}) {
        SceneObject* ground = Object("Ground", {0, 0, 0});  // top at y = size.y / 2
        Box(ground, size);
        PhysicsRecorder::AddTo(*ground, "Ground");
        return ground;
    }
};

TEST_F(DynamicsTest, GravityIntegratesOncePerFixedStepAndNotAtTimeScaleZero) {
    SceneObject* ball = Object("Ball", {0, 10, 0});
    Sphere(ball, 0.5f);
    Rigidbody* body = Body(ball);
    StepPhysics(10);
    // Semi-implicit Euler: after k steps v = -g dt k, y = y0 - g dt^2 k (k + 1) / 2.
    EXPECT_NEAR(body->velocity.y, -kG * kDt * 10, 1e-4f);
    // 55 is 10 * 11 / 2, the sum of the step numbers 1 to 10. The drop is 9.81 * 0.0004 * 55 =
    // 0.2158, so the ball ends near y = 9.7842.
    EXPECT_NEAR(ball->GetTransform().Position().y, 10 - kG * kDt * kDt * 55, 1e-4f);

    world->SetTimeScale(0);
    // Both the step count and the position are saved: a still ball alone would not prove that the
    // steps themselves had stopped.
    long steps = physics->StepCount();
    Vector3 at = ball->GetTransform().Position();
    Step(*world, 30);
    EXPECT_EQ(physics->StepCount(), steps);
    EXPECT_EQ(ball->GetTransform().Position(), at);
    world->SetTimeScale(1);
    Step(*world, 30);  // half a second of 0.02 s steps
    EXPECT_EQ(physics->StepCount(), steps + 25);
}

TEST_F(DynamicsTest, FreezesHoldTheirAxesOnly) {
    using Arrange = std::function<void(Rigidbody&)>;
    // Gravity stays on here, so the frozen axis has a pull to resist.
    Arrange yFrozen = [](Rigidbody& b) { b.freezePositionY = true; };
    Arrange xFrozen = [](Rigidbody& b) {
        b.useGravity = false;
        b.velocity = {5, 0, 3};
        b.freezePositionX = true;
    };
    // The inner lambda captures by value because it outlives this call and its parameters.
    auto spin = [](bool freezeX, bool freezeY) -> Arrange {
        return [=](Rigidbody& b) {
            b.useGravity = false;
            // Without this, drag could slow the spin and the yaw would fall short of the exact 5
            // rad/s * 0.2 s = 1 rad.
            b.SetAngularDrag(0);
            b.angularVelocity = {0, 5, 0};
            b.freezeRotationX = freezeX;
            b.freezeRotationY = freezeY;
        };
    };
    const float turned = 57.29578f;  // 5 rad/s for 0.2 s, in degrees
    struct Case {
        const char* name;
        Arrange arrange;
        Vector3 position;  // after 10 steps, from the origin
        float yawDegrees;
    };
    // clang-format off
    const Case cases[] = {
        {"position y frozen under gravity", yFrozen, {0, 0, 0}, 0},
        {"position x frozen, z free", xFrozen, {0, 0, 3 * kDt * 10}, 0},
        {"spin about y", spin(false, false), {0, 0, 0}, turned},
        {"spin about y, x rotation frozen", spin(true, false), {0, 0, 0}, turned},
        {"spin about y, y rotation frozen", spin(false, true), {0, 0, 0}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = Object(c.name, {0, 0, 0});
        Sphere(o, 0.5f);
        c.arrange(*Body(o));
        StepPhysics(10);
        ExpectNear(o->GetTransform().Position(), c.position);
        float yaw = o->GetTransform().EulerAngles().y;
        // Yaw is read in the 0 to 360 range, so a tiny negative turn shows up as, say, 359.999.
        // Folding it to -0.001 lets it pass as near zero.
        EXPECT_NEAR(yaw > 180 ? yaw - 360 : yaw, c.yawDegrees, 0.01f);
        // Each case starts at the origin, so the old sphere has to be gone before the next is
        // made; a frame is run after Destroy for that.
        world->Destroy(o);
        world->Step(kFrameStep);
    }
}

TEST_F(DynamicsTest, KinematicBodiesMoveOnlyWhenMoved) {
    SceneObject* lift = Object("Lift", {0, 5, 0});
    Box(lift, {2, 0.2f, 2});
    Rigidbody* body = Body(lift, /*kinematic=*/true);
    // If velocity moved a kinematic body, five steps would carry it 3 * 0.02 * 5 = 0.3 m. Gravity
    // is left on as well, so the check below covers both.
    body->velocity = {3, 0, 0};
    StepPhysics(5);
    ExpectNear(lift->GetTransform().Position(), {0, 5, 0});
    // The two moves only set a target. The pose is checked once before the step, where it must be
    // unchanged, and once after it.
    body->MovePosition({1, 2, 3});
    body->MoveRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(lift->GetTransform().Position(), {0, 5, 0});  // at the next step
    StepPhysics();
    ExpectNear(lift->GetTransform().Position(), {1, 2, 3});
    EXPECT_NEAR(lift->GetTransform().EulerAngles().y, 90, 0.01f);
}

TEST_F(DynamicsTest, ForceModesAndDrag) {
    using Push = std::function<void(Rigidbody&)>;
    Push impulse = [](Rigidbody& b) { b.AddForce({10, 0, 0}, ForceMode::Impulse); };
    Push change = [](Rigidbody& b) { b.AddForce({10, 0, 0}, ForceMode::VelocityChange); };
    Push force = [](Rigidbody& b) { b.AddForce({10, 0, 0}); };
    Push acceleration = [](Rigidbody& b) { b.AddForce({10, 0, 0}, ForceMode::Acceleration); };
    Push drag = [](Rigidbody& b) {
        b.SetDrag(1);
        b.velocity = {10, 0, 0};
    };
    // Drag divides the speed by 1 + drag * dt in each step: 10 becomes 10 / 1.02 = 9.8039, then
    // 9.6117.
    const float dragged = 10 / (1 + kDt);
    struct Case {
        const char* name;
        Push push;
        // atOnce is read before any step. With mass 2 the impulse gives 10 / 2 = 5 there and then,
        // while the force waits for the step and gives 10 / 2 * 0.02 = 0.1. The velocity change
        // and the acceleration leave mass out, giving 10 and 0.2.
        float atOnce, afterOneStep, afterTwoSteps;  // velocity along x
    };
    // Mass 2, a push of 10 along x; a force acts for one step only.
    // clang-format off
    const Case cases[] = {
        {"impulse", impulse, 5, 5, 5},
        {"velocity change", change, 10, 10, 10},
        {"force", force, 0, 5 * kDt, 5 * kDt},
        {"acceleration", acceleration, 0, 10 * kDt, 10 * kDt},
        {"drag 1 on 10 m/s", drag, 10, dragged, dragged / (1 + kDt)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = Object(c.name, {0, 0, 0});
        Sphere(o, 0.5f);
        Rigidbody* body = Body(o, false, /*gravity=*/false);
        // The mass has to be set before the push, because an impulse is divided by it immediately;
        // with the default mass of 1 the result would be 10, not 5.
        body->SetMass(2);
        c.push(*body);
        EXPECT_NEAR(body->velocity.x, c.atOnce, 1e-5f);
        StepPhysics();
        EXPECT_NEAR(body->velocity.x, c.afterOneStep, 1e-5f);
        // The position moves by the velocity after the step's update, not the one before. For the
        // force case that is 0.1 * 0.02 = 0.002 rather than 0.
        EXPECT_NEAR(o->GetTransform().Position().x, c.afterOneStep * kDt, 1e-5f);
        StepPhysics();
        // An unchanged speed in the force and acceleration cases shows that the push was used up
        // by the first step.
        EXPECT_NEAR(body->velocity.x, c.afterTwoSteps, 1e-5f);
        world->Destroy(o);
        world->Step(kFrameStep);
    }
}

TEST_F(DynamicsTest, BodiesOfEachShapeComeToRestOnTheGroundWithOneContactEnter) {
    using Make = std::function<void(DynamicsTest&, SceneObject*)>;
    Make ball = [](DynamicsTest& t, SceneObject* o) { t.Sphere(o, 0.5f); };
    Make pellet = [](DynamicsTest& t, SceneObject* o) { t.Sphere(o, 0.25f); };
    Make crate = [](DynamicsTest& t, SceneObject* o) { t.Box(o, {1, 1, 1}); };
    // The height of 2 includes both caps, so the center rests 1 above the ground's top: 0.5 + 1 =
    // 1.5.
    Make barrel = [](DynamicsTest& t, SceneObject* o) { t.Capsule(o, 0.5f, 2); };
    // The tops lie at 0.5 and 0.05, and restY is the top plus half the height of the piece. For
    // the pellet on the thin floor that is 0.05 + 0.25 = 0.3.
    const Vector3 thick{40, 1, 40}, thin{40, 0.1f, 40};
    struct Case {
        const char* name;
        Make shape;
        float startY, restY;
        // At 200 m/s the pellet covers 4 m a step, from y = 5 to about 1 and then to about -3, so
        // it clears the 0.1 m floor between two steps unless the path itself is tested.
        Vector3 velocity;
        Vector3 groundSize;
    };
    // clang-format off
    const Case cases[] = {
        {"sphere", ball, 3, 1.0f, {}, thick},
        {"box", crate, 3, 1.0f, {}, thick},
        {"capsule", barrel, 3, 1.5f, {}, thick},
        {"sphere at 200 m/s onto a 0.1 m floor", pellet, 5, 0.3f, {0, -200, 0}, thin},
        {"sliding box stopped by friction", crate, 1.0f, 1.0f, {4, 0, 0}, thick},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* ground = Ground(c.groundSize);
        auto* groundRecorder = ground->GetComponent<PhysicsRecorder>();
        SceneObject* piece = Object("Piece", {0, c.startY, 0});
        c.shape(*this, piece);
        Rigidbody* body = Body(piece);
        body->velocity = c.velocity;
        auto* pieceRecorder = PhysicsRecorder::AddTo(*piece, "Piece");
        // Three seconds leave ample time to settle: the longest drop, 2 m, takes about 0.64 s. The
        // sliding box, at 4 m/s, could cover at most 12 m, which keeps it on the ground that
        // reaches 20 m each way.
        StepPhysics(150);
        // The comparison is on the whole list, so a second enter caused by bouncing or jitter at
        // rest would fail it, as would a change in the order of the two receivers.
        EXPECT_EQ(CallbackRecorder::Take(),
                  (Entries{"Ground:contact:Piece", "Piece:contact:Ground"}));
        Vector3 rest = piece->GetTransform().Position();
        EXPECT_NEAR(rest.y, c.restY, 0.01f);
        EXPECT_LT(body->velocity.Magnitude(), 0.05f);
        // The contact: where it first touched, normals towards each receiver.
        float top = c.groundSize.y / 2;
        EXPECT_NEAR(pieceRecorder->lastContact.point.y, top, 0.02f);
        ExpectNear(pieceRecorder->lastContact.normal, {0, 1, 0}, 1e-3f);
        ExpectNear(groundRecorder->lastContact.normal, {0, -1, 0}, 1e-3f);
        // otherBodyObject is the object of the other side's body. The ground sees the piece, but
        // the piece sees nothing, because the ground has no Rigidbody.
        EXPECT_EQ(groundRecorder->lastContact.otherBodyObject.Get(), piece);
        EXPECT_FALSE(pieceRecorder->lastContact.otherBodyObject);
        world->Destroy(ground);
        world->Destroy(piece);
        world->Step(kFrameStep);
    }
}

TEST_F(DynamicsTest, ContactEnterNeedsABodyAndComesAgainAfterParting) {
    SceneObject* wall = Object("Wall", {0, 0, 0});
    Box(wall, {1, 4, 4});
    PhysicsRecorder::AddTo(*wall, "Wall");
    // A kinematic lift pushed into the wall's far side touches it once (a body, if kinematic).
    SceneObject* lift = Object("Lift", {-3, 0, 0});
    Box(lift, {1, 1, 1});
    // At x = -0.6 the lift's near face is at -0.1, which is 0.4 inside the wall whose face is at
    // -0.5. The overlap is what raises the contact.
    Body(lift, /*kinematic=*/true)->MovePosition({-0.6f, 0, 0});
    SceneObject* ball = Object("Ball", {3, 0, 0});
    Sphere(ball, 0.5f);
    Rigidbody* body = Body(ball, false, /*gravity=*/false);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        body->velocity = {-5, 0, 0};
        StepPhysics(25);  // 2.5 m: it reaches the wall at x = 1
        // Only the wall carries a recorder, so each touch gives one entry. The lift's comes first
        // in round 0, since it moves in the first step while the ball needs about 20 steps to
        // arrive.
        Entries expected = {"Wall:contact:Ball"};
        if (round == 0)
            expected.insert(expected.begin(), "Wall:contact:Lift");
        EXPECT_EQ(CallbackRecorder::Take(), expected);
        // The ball stops with its center at the wall's half width plus its own radius: 0.5 + 0.5 =
        // 1.
        EXPECT_NEAR(ball->GetTransform().Position().x, 1, 0.01f);
        body->velocity = {5, 0, 0};
        // Ten steps at 5 m/s take the ball back 1 m, to x = 2. That ends the contact, so the next
        // approach must count as a new enter.
        StepPhysics(10);
    }
    // The wall must not push a kinematic body back out, even though the two still overlap.
    EXPECT_NEAR(lift->GetTransform().Position().x, -0.6f, 1e-5f);
}

TEST_F(DynamicsTest, AFastBodyKickedAlongTheGroundSlidesOnAndStopsAtAThinWall) {
    // Built by hand instead of with Ground(), which would add a recorder and put the ground's
    // contacts in the list checked at the end.
    Box(Object("Ground", {0, 0, 0}), {40, 1, 40});
    SceneObject* wall = Object("Wall", {10, 1, 0});
    Box(wall, {0.1f, 2, 4});
    PhysicsRecorder::AddTo(*wall, "Wall");
    SceneObject* pellet = Object("Pellet", {0, 0.6f, 0});  // resting on the ground
    Sphere(pellet, 0.1f);
    Rigidbody* body = Body(pellet);
    // Lets the pellet settle into its contact with the ground before the kick, so that the fast
    // step starts while touching.
    StepPhysics(5);
    body->velocity = {40, 0, 0};  // 0.8 m a step: eight times its size
    StepPhysics();
    EXPECT_GT(pellet->GetTransform().Position().x, 0.7f);  // the ground it touches does not stop it
    StepPhysics(30);
    // The wall's near face is at 10 - 0.05 = 9.95, less the pellet's radius of 0.1. Thirty steps
    // at full speed would reach 24 m, far beyond the wall.
    EXPECT_NEAR(pellet->GetTransform().Position().x, 9.85f, 0.01f);
    EXPECT_EQ(CallbackRecorder::Take(), Entries{"Wall:contact:Pellet"});
}

TEST_F(DynamicsTest, ABallDroppedOnARestingCrateStaysOnTop) {
    Ground();
    SceneObject* crate = Object("Crate", {0, 1.0f, 0});
    Box(crate, {1, 1, 1});
    // The crate is five times as heavy as the ball, which keeps the default mass of 1.
    Body(crate)->SetMass(5);
    SceneObject* ball = Object("Ball", {0, 4, 0});
    Sphere(ball, 0.5f);
    Body(ball);
    StepPhysics(200);
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.02f);
    // The crate's top is at 1.5, plus the ball's radius of 0.5. The tolerance is wider than the
    // crate's because the ball rests on a second moving body.
    EXPECT_NEAR(ball->GetTransform().Position().y, 2.0f, 0.03f);
}

TEST_F(DynamicsTest, BadValuesAreEngineErrorsAndKeepTheOldValue) {
    SceneObject* o = Object("Barrel", {0, 0, 0});
    SphereCollider* sphere = Sphere(o, 0.5f);
    CapsuleCollider* capsule = Capsule(o, 0.5f, 2);
    Rigidbody* body = Body(o);
    // Writes through the registered field table instead of calling the setters directly, so the
    // checks must also hold on that path. info->self turns the component into the pointer that the
    // field's set function takes. ASSERT_NE needs a function returning void, and a failure leaves
    // only this lambda.
    auto set = [](Component* c, const char* type, const char* field, FieldScalar value) {
        const TypeInfo* info = TypeRegistry::Find(type);
        ASSERT_NE(info, nullptr);
        const FieldInfo* f = info->FindField(field);
        ASSERT_NE(f, nullptr) << field;
        f->set(info->self(c), value);
    };
    set(sphere, "SphereCollider", "radius", -1.0f);
    set(capsule, "CapsuleCollider", "direction", int32_t{3});
    set(capsule, "CapsuleCollider", "height", std::numeric_limits<float>::quiet_NaN());
    set(body, "Rigidbody", "mass", 0.0f);
    // One error for each refused value: a negative radius, a direction outside 0 to 2, a height
    // that is not a number and a mass of zero.
    EXPECT_EQ(EngineErrorCount(), 4u);
    EXPECT_EQ(sphere->Radius(), 0.5f);
    EXPECT_EQ(capsule->Direction(), 1);
    EXPECT_EQ(capsule->Height(), 2.0f);
    EXPECT_EQ(body->Mass(), 1.0f);

    set(sphere, "SphereCollider", "radius", 2.0f);
    set(capsule, "CapsuleCollider", "direction", int32_t{2});
    EXPECT_EQ(sphere->Radius(), 2.0f);
    EXPECT_EQ(capsule->Direction(), 2);
    // Good values must go in without raising the count, which shows that the four errors came from
    // the bad values alone.
    EXPECT_EQ(EngineErrorCount(), 4u);
}

}  // namespace
}  // namespace engine::test
