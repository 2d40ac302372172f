// The terrain in the physics world: ray casts find it (and what stands on it first), a
// ball dropped on the floor rests on it with one contact, a ball rolled at the cliff stops
// against it, and bad fields are an engine error naming the object.

#include "engine/physics/TerrainCollider.h"

#include "tests/engine/physics/PhysicsTest.h"

namespace engine::test {
namespace {

class TerrainColliderTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ground = Object("Terrain", {100, 0, 0});  // placed away from the origin
        terrain = ground->AddComponent<TerrainCollider>();
        terrain->areaMin = {-50, 0, -50};
        terrain->areaMax = {50, 0, 50};
        terrain->floorCorners = {{-10, 0, -10}, {10, 0, 10}};
        PhysicsRecorder::AddTo(*ground, "Terrain");
    }

    SceneObject* ground = nullptr;
    TerrainCollider* terrain = nullptr;
};

TEST_F(TerrainColliderTest, RaysHitTheFloorAtItsPlaceAndACrateOnItFirst) {
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({103, 10, 2}, {0, -1, 0}, 100, kAllLayers, hit));
    ExpectNear(hit.point, {103, 0, 2});
    ExpectNear(hit.normal, Vector3::Up());
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_EQ(hit.object.Get(), ground);
    // Off the terrain's grid (around the origin, where it would be unplaced): nothing.
    EXPECT_FALSE(physics->Raycast({3, 10, 2}, {0, -1, 0}, 100, kAllLayers, hit));

    SceneObject* crate = Object("Crate", {103, 0.5f, 2});
    Box(crate, {1, 1, 1});
    ASSERT_TRUE(physics->Raycast({103, 10, 2}, {0, -1, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.object.Get(), crate);
    auto all = physics->RaycastAll({103, 10, 2}, {0, -1, 0}, 100, kAllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].object.Get(), ground);

    // A level shot across the floor ends in the cliff.
    ASSERT_TRUE(physics->Raycast({100, 1.5f, 0}, {1, 0, 0}, 200, kAllLayers, hit));
    EXPECT_GT(hit.point.x, 112.0f);
    EXPECT_LT(hit.point.x, 140.0f);
}

TEST_F(TerrainColliderTest, ABallDroppedOnTheFloorRestsWithOneContact) {
    SceneObject* ball = Object("Ball", {102, 3, 1});
    Sphere(ball, 0.5f);
    Rigidbody* body = Body(ball);
    PhysicsRecorder::AddTo(*ball, "Ball");
    StepPhysics(150);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->velocity.y, 0.0f, 0.2f);
    EXPECT_EQ(CallbackRecorder::Count("Ball:contact:Terrain"), 1u);
    EXPECT_EQ(CallbackRecorder::Count("Terrain:contact:Ball"), 1u);
}

TEST_F(TerrainColliderTest, ABallRolledAtTheCliffStopsAgainstIt) {
    SceneObject* ball = Object("Ball", {100, 0.5f, 0});
    Sphere(ball, 0.5f);
    Rigidbody* body = Body(ball);
    body->velocity = {30, 0, 0};
    StepPhysics(200);
    const Vector3 at = ball->GetTransform().Position();
    EXPECT_LT(at.x, 140.0f);  // never through the cliff
    float h;
    Vector3 n;
    ASSERT_TRUE(terrain->Field().HeightAt(at.x - 100, at.z, h, &n));
    EXPECT_GE(at.y + 0.5f + 1e-3f, h + 0.5f);  // not sunk into the rock
}

TEST_F(TerrainColliderTest, BadFieldsAreAnEngineErrorAndTheTerrainMeetsNothing) {
    terrain->cellSize = -1;
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast({103, 10, 2}, {0, -1, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(EngineErrorCount(), 1u);
    EXPECT_TRUE(terrain->Field().Empty());
    EXPECT_EQ(EngineErrorCount(), 1u);  // reported once, not at every look-up
}

}  // namespace
}  // namespace engine::test
