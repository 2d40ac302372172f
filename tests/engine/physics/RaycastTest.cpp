// Ray casts: exact hits on each shape as placed in the world, the filters
// (length, layers, ignored objects, triggers, disabled), and the broad phase
// agreeing with a brute-force check over every collider.

#include <functional>
#include <random>

#include "engine/physics/ShapeQueries.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

// Each component of a unit normal that points 45 degrees between two axes.
constexpr float kSqrtHalf = 0.70710678f;

class RaycastTest : public PhysicsTest {};

// One cast at a target the case builds itself. The distance and normal are compared only when a
// hit is expected, so the misses leave them at zero.
struct RayCase {
    const char* name;
    std::function<void(RaycastTest&, SceneObject*)> make;
    Vector3 origin, direction;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 normal;
};

TEST_F(RaycastTest, HitsEachShapeExactlyAsPlacedInTheWorld) {
    const float inf = PhysicsWorld::kInfinity;
    using Make = std::function<void(RaycastTest&, SceneObject*)>;
    // The radius is captured by value, because the returned function is called long after this one
    // has ended.
    auto sphere = [](float r) -> Make {
        return [r](RaycastTest& t, SceneObject* o) { t.Sphere(o, r); };
    };
    // A sphere stays round under uneven scale and takes the largest axis, so the ray meets it at 5
    // - 2 = 3.
    Make scaledSphere = [](RaycastTest& t, SceneObject* o) {
        o->GetTransform().SetLocalScale({2, 1, 1});  // radius 2 in the world
        t.Sphere(o, 1);
    };
    // A yaw of 90 degrees turns the local offset from +z to +x. The ray runs along x = 1, through
    // the moved center, and hits at 5 - 1 = 4.
    Make offsetSphere = [](RaycastTest& t, SceneObject* o) {
        o->GetTransform().SetEulerAngles({0, 90, 0});
        t.Sphere(o, 1)->SetCenter({0, 0, 1});  // world (1, 0, 5)
    };
    Make box = [](RaycastTest& t, SceneObject* o) { t.Box(o, {2, 2, 2}); };
    // Turned by 45 degrees, the box points an edge at the ray, at z = 5 - 1.41421 = 3.58579. The
    // ray runs 0.5 to the side, where the slanted face lies 0.5 deeper, giving 4.08579.
    Make turnedBox = [](RaycastTest& t, SceneObject* o) {
        o->GetTransform().SetEulerAngles({0, 45, 0});
        t.Box(o, {2, 2, 2});
    };
    // A box scales each axis on its own, unlike the sphere. The depth becomes 1 * 4, so the front
    // face is at 5 - 2 = 3.
    Make scaledBox = [](RaycastTest& t, SceneObject* o) {
        o->GetTransform().SetLocalScale({1, 1, 4});  // 4 deep in the world
        t.Box(o, {1, 1, 1});
    };
    // The cap centers are at y = -1 and 1. A ray coming down at x = 0.3 meets the upper cap
    // sqrt(0.25 - 0.09) = 0.4 above its center, at y = 1.4. From y = 5 that is 3.6, with the
    // normal (0.3, 0.4) / 0.5 = (0.6, 0.8).
    Make capsule = [](RaycastTest& t, SceneObject* o) { t.Capsule(o, 0.5f, 3); };
    Make capsuleX = [](RaycastTest& t, SceneObject* o) { t.Capsule(o, 0.5f, 3, 0); };
    // The ray comes down at x = 0.8, which an upright capsule of radius 0.5 would not reach. A hit
    // therefore proves that the rotation was applied.
    Make lyingCapsule = [](RaycastTest& t, SceneObject* o) {
        o->GetTransform().SetEulerAngles({0, 0, 90});  // its y axis along x
        t.Capsule(o, 0.5f, 3);
    };
    // Every target stands at (0, 0, 5).
    // clang-format off
    const RayCase cases[] = {
        {"sphere front", sphere(1), {0, 0, 0}, {0, 0, 1}, inf, true, 4, {0, 0, -1}},
        {"sphere, unnormalised direction",
         sphere(1), {0, 0, 0}, {0, 0, 7}, inf, true, 4, {0, 0, -1}},
        {"sphere by the largest scale",
         scaledSphere, {0, 0, 0}, {0, 0, 1}, inf, true, 3, {0, 0, -1}},
        {"sphere center turns with it",
         offsetSphere, {1, 0, 0}, {0, 0, 1}, inf, true, 4, {0, 0, -1}},
        {"sphere passed beside", sphere(1), {1.01f, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"sphere behind the origin", sphere(1), {0, 0, 0}, {0, 0, -1}, inf, false, 0, {}},
        {"sphere just past the length", sphere(1), {0, 0, 0}, {0, 0, 1}, 3.99f, false, 0, {}},
        {"sphere just within the length",
         sphere(1), {0, 0, 0}, {0, 0, 1}, 4.01f, true, 4, {0, 0, -1}},
        {"ray starting inside misses", sphere(1), {0, 0, 5.5f}, {0, 0, 1}, inf, false, 0, {}},
        {"box side", box, {5, 0, 5}, {-1, 0, 0}, inf, true, 4, {1, 0, 0}},
        {"box turned 45 degrees",
         turnedBox, {0.5f, 0, 0}, {0, 0, 1}, inf, true, 4.0857864f, {kSqrtHalf, 0, -kSqrtHalf}},
        {"box scaled per axis", scaledBox, {0, 0, 0}, {0, 0, 1}, inf, true, 3, {0, 0, -1}},
        {"box passed beside", box, {0, 1.01f, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"capsule side", capsule, {0, 1, 0}, {0, 0, 1}, inf, true, 4.5f, {0, 0, -1}},
        {"capsule top cap", capsule, {0, 5, 5}, {0, -1, 0}, inf, true, 3.5f, {0, 1, 0}},
        {"capsule cap off the axis",
         capsule, {0.3f, 5, 5}, {0, -1, 0}, inf, true, 3.6f, {0.6f, 0.8f, 0}},
        {"capsule along x, end cap", capsuleX, {5, 0, 5}, {-1, 0, 0}, inf, true, 3.5f, {1, 0, 0}},
        {"capsule turned onto its side",
         lyingCapsule, {0.8f, 5, 5}, {0, -1, 0}, inf, true, 4.5f, {0, 1, 0}},
        {"capsule passed beyond its end", capsule, {0, 1.51f, 0}, {0, 0, 1}, inf, false, 0, {}},
    };
    // clang-format on
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* target = Object(c.name, {0, 0, 5});
        c.make(*this, target);
        RaycastHit hit;
        bool hits = physics->Raycast(c.origin, c.direction, c.maxDistance, kAllLayers, hit);
        // Stops at a wrong answer, since the fields of the hit have no meaning after a miss.
        ASSERT_EQ(hits, c.hits);
        if (hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            ExpectNear(hit.normal, c.normal);
            // Distances are in world units whatever the length of the direction. For {0, 0, 7} the
            // point is 4 away, where an unnormalized product would give 28.
            ExpectNear(hit.point, c.origin + c.direction.Normalized() * c.distance);
            EXPECT_EQ(hit.object.Get(), target);
            EXPECT_EQ(hit.collider, target->GetComponent<Collider>());
        }
        // The next target stands in the same place, so this one is removed and a frame run before
        // it is made.
        world->Destroy(target);
        world->Step(kFrameStep);
    }
}

TEST_F(RaycastTest, FiltersPickWhichOfTheCollidersInLineIsHit) {
    // Along +z from the origin: a trigger at 2, a shooter's own part at 4 (a
    // child), a wall on layer 8 at 6, a disabled one at 7, one on an inactive
    // object at 8 and a back wall at 10.
    SceneObject* trigger = Object("Trigger", {0, 0, 2});
    Sphere(trigger, 0.5f, /*trigger=*/true);
    SceneObject* shooter = Object("Shooter", {0, 0, -3});
    // Placed in world space: taken as local to the shooter at z = -3, it would stand at 1, in
    // front of the trigger.
    SceneObject* part = Object("Part", {0, 0, 4}, shooter);
    Sphere(part, 0.5f);
    SceneObject* wall = Object("Wall", {0, 0, 6});
    wall->SetLayer(8);
    Box(wall, {4, 4, 1});
    // A disabled collider and an inactive object are separate ways of being switched off. Both
    // stand between the wall and the back wall, so reaching "Back" with layer 8 masked out proves
    // that both are skipped.
    Sphere(Object("Disabled", {0, 0, 7}), 0.4f)->SetEnabled(false);
    SceneObject* inactive = Object("Inactive", {0, 0, 8});
    Sphere(inactive, 0.4f);
    inactive->SetActive(false);
    SceneObject* back = Object("Back", {0, 0, 10});
    Box(back, {4, 4, 1});

    // Bit n of the mask stands for layer n, so this is every layer except 8.
    const uint32_t notEight = kAllLayers & ~(1u << 8);
    struct Case {
        const char* name;
        uint32_t mask;
        RaycastOptions options;
        // Null means that the cast must miss.
        const char* expected;
    } cases[] = {
        {"nearest solid", kAllLayers, {}, "Part"},
        {"triggers included", kAllLayers, {.includeTriggers = true, .ignore = {}}, "Trigger"},
        {"the shooter and its children ignored",
         kAllLayers,
         {.includeTriggers = false, .ignore = {shooter}},
         "Wall"},
        {"layer 8 masked out", notEight, {.includeTriggers = false, .ignore = {shooter}}, "Back"},
        {"only layer 8", 1u << 8, {}, "Wall"},
        {"no layer", 0, {.includeTriggers = true, .ignore = {}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool hits = physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask, hit, c.options);
        ASSERT_EQ(hits, c.expected != nullptr);
        if (hits) {
            EXPECT_EQ(hit.object->Name(), c.expected);
        }
    }

    std::vector<std::string> all;
    // The hits must come back nearest first, and the list is compared in that order. The disabled
    // and inactive ones must be missing from it.
    for (const RaycastHit& h : physics->RaycastAll({0, 0, 0}, {0, 0, 1}, 100, kAllLayers,
                                                   {.includeTriggers = true, .ignore = {}})) {
        all.push_back(h.object->Name());
    }
    EXPECT_EQ(all, (std::vector<std::string>{"Trigger", "Part", "Wall", "Back"}));
    // Within 5 only the part is left: its surface is at 3.5, the wall's face is at 5.5, and the
    // default options leave the trigger out.
    EXPECT_EQ(physics->RaycastAll({0, 0, 0}, {0, 0, 1}, 5, kAllLayers).size(), 1u);
}

TEST_F(RaycastTest, SeesTransformsAndShapesAsTheyAreAtTheCall) {
    SceneObject* holder = Object("Holder", {0, 0, 0});
    SceneObject* target = Object("Target", {0, 0, 5}, holder);
    SphereCollider* sphere = Sphere(target, 1);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-4f);

    // No step in between: the parent moves, then the radius changes.
    holder->GetTransform().SetPosition({0, 0, 10});
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    // The child follows its parent to 10 + 5 = 15, less the radius of 1.
    EXPECT_NEAR(hit.distance, 14, 1e-4f);
    sphere->SetRadius(3);
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    // Same center at 15, now less a radius of 3.
    EXPECT_NEAR(hit.distance, 12, 1e-4f);

    // Re-parented away, then switched off.
    target->SetParent(nullptr, /*keepWorldPose=*/false);
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    // Without keeping the world pose, the local position (0, 0, 5) becomes the world position, so
    // the center drops from 15 to 5 and the hit is at 5 - 3 = 2.
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    target->SetActive(false);
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    // Switching the object back on must restore the hit at once, again with no step in between.
    target->SetActive(true);
    EXPECT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
}

TEST_F(RaycastTest, CollidersMadeBeforeTheInstallTakePart) {
    // Drops the fixture's world, which already has physics. From here until the new install,
    // physics still points into the old one and must not be used.
    world.reset();
    world = std::make_unique<World>();
    SceneObject* target = world->CreateObject("Target");
    target->GetTransform().SetPosition({0, 0, 5});
    Sphere(target, 1);
    // Install has to pick up the collider that already exists, not just those added later.
    physics = &PhysicsWorld::Install(*world);
    EXPECT_EQ(&PhysicsWorld::Install(*world), physics);  // one per world
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.object.Get(), target);
}

// The grid must never hide a collider: every cast agrees with testing each
// collider in turn, for a scene of mixed sizes, after moving some of them
// between steps, after a step, and after spawning and destroying.
TEST_F(RaycastTest, AgreesWithBruteForceOverManyColliders) {
    // The fixed seed gives the same scene and rays on each run with a given standard library, so a
    // failing ray number can be found again.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    auto randomPoint = [&] { return Vector3(uniform(-60, 60), uniform(-5, 20), uniform(-60, 60)); };
    std::vector<SceneObject*> objects;
    SceneObject* ground = Object("Ground", {0, -6, 0});
    // The top is at -5.5, below every random point, whose y is at least -5. Being 200 wide, it
    // also lies under the whole scene.
    Box(ground, {200, 1, 200});
    objects.push_back(ground);
    for (int i = 0; i < 600; ++i) {
        SceneObject* o = Object("O" + std::to_string(i), randomPoint());
        o->GetTransform().SetEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
        // Every 50th object, 12 in all, is 10 to 30 in size and the rest at most 3, so large and
        // small colliders are mixed.
        float size = i % 50 == 0 ? uniform(10, 30) : uniform(0.2f, 3);
        switch (i % 3) {
            case 0:
                Sphere(o, size * 0.5f);
                break;
            case 1:
                Box(o, {size, uniform(0.2f, 3), uniform(0.2f, 3)});
                break;
            default:
                // The height of 1.5 sizes is more than the diameter of 0.6, so a straight part
                // always remains between the caps. Some lie along z, the others stand along y.
                Capsule(o, size * 0.3f, size * 1.5f, i % 4 == 0 ? 2 : 1);
                break;
        }
        objects.push_back(o);
    }

    // Casts 300 random rays and compares Raycast and RaycastAll with a plain loop over the
    // objects. It is called again after each change to the scene, and relies on objects listing
    // everything that has a collider.
    auto check = [&](const char* phase) {
        SCOPED_TRACE(phase);
        int hitsSeen = 0;
        for (int r = 0; r < 300; ++r) {
            Vector3 origin = randomPoint();
            Vector3 dir = Vector3(uniform(-1, 1), uniform(-1, 0.3f), uniform(-1, 1)).Normalized();
            // Every fifth ray has no length limit, since both limited and endless rays must agree.
            float maxDistance = r % 5 == 0 ? PhysicsWorld::kInfinity : uniform(5, 80);
            float best = maxDistance;
            Collider* expected = nullptr;
            size_t expectedCount = 0;
            for (SceneObject* o : objects) {
                // Casts skip inactive objects, so the loop must do the same or the counts would
                // differ.
                if (!o->ActiveInHierarchy())
                    continue;
                Collider* c = o->GetComponent<Collider>();
                RayShapeHit h;
                // WorldShape is asked for at each ray, so the loop works from the pose the object
                // has now and uses no grid.
                if (RayShape(c->WorldShape(), origin, dir, maxDistance, h)) {
                    ++expectedCount;
                    if (h.distance < best) {
                        best = h.distance;
                        expected = c;
                    }
                }
            }
            RaycastHit hit;
            bool hits = physics->Raycast(origin, dir, maxDistance, kAllLayers, hit);
            // The ray number is added to the message to single out the failing cast. A failure
            // leaves only this lambda.
            ASSERT_EQ(hits, expected != nullptr) << "ray " << r;
            if (hits) {
                ++hitsSeen;
                EXPECT_EQ(hit.collider, expected) << "ray " << r;
                EXPECT_NEAR(hit.distance, best, 1e-3f) << "ray " << r;
            }
            // Comparing counts also catches a collider that goes missing behind the nearest hit,
            // which the single cast above would not show.
            ASSERT_EQ(physics->RaycastAll(origin, dir, maxDistance, kAllLayers).size(),
                      expectedCount)
                << "ray " << r;
        }
        // If nearly every ray missed, the agreement would prove little.
        EXPECT_GT(hitsSeen, 100);  // the rays do meet things
    };
    check("built");
    // Moves 59 objects, numbers 7 to 413, to new random places. The ground, at 0, stays. No step
    // follows, so the next check needs the casts to notice the moves by themselves.
    for (int i = 1; i < 60; ++i) objects[i * 7]->GetTransform().SetPosition(randomPoint());
    check("moved between steps");
    StepPhysics();
    check("after a step");
    for (int i = 0; i < 40; ++i)
        objects[i * 11 + 3]->GetTransform().Translate({uniform(-2, 2), 0, 0});
    // The copy has a collider of its own, so it must join the list or the loop would not count it.
    SceneObject* spawned = world->Spawn(*objects[5], randomPoint(), Quaternion::Identity());
    objects.push_back(spawned);
    // The object stays in the list, and both the casts and the loop now have to pass over it.
    objects[9]->SetActive(false);
    check("spawned, deactivated, nudged");
}

}  // namespace
}  // namespace engine::test
