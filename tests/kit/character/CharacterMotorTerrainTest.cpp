// The motor on a canyon terrain: it walks the flat floor as on open ground, climbs the
// gentle slope, and a cliff stops it (sliding along it when walking at a slant); the edge
// of the terrain is the end of the world.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/TerrainCollider.h"
#include "kit/character/CharacterMotor.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

class CharacterMotorTerrainTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        ground = world->CreateObject("Terrain");
        terrain = ground->AddComponent<TerrainCollider>();
        terrain->areaMin = {-50, 0, -50};
        terrain->areaMax = {50, 0, 50};
        terrain->floorCorners = {{-10, 0, -10}, {10, 0, 10}};
        soldier = world->CreateObject("Soldier");
        motor = soldier->AddComponent<CharacterMotor>();
        motor->moveSpeed = 5;
        Step(*world);
    }

    Vector3 Walk(Vector3 from, Vector3 direction, double seconds) {
        soldier->GetTransform().SetPosition(from);
        motor->SetMoveDirection(direction);
        Step(*world, static_cast<int>(seconds * 60));
        return soldier->GetTransform().Position();
    }

    SceneObject* ground = nullptr;
    TerrainCollider* terrain = nullptr;
    SceneObject* soldier = nullptr;
    CharacterMotor* motor = nullptr;
};

TEST_F(CharacterMotorTerrainTest, TheFloorIsWalkedAsOpenGround) {
    Vector3 end = Walk({-8, 0, 0}, {1, 0, 0}, 3);  // 15 m at 5 m/s, all on the floor
    EXPECT_NEAR(end.x, -8 + 15, 1e-3f);
    EXPECT_EQ(end.y, 0.0f);
    EXPECT_EQ(end.z, 0.0f);
}

TEST_F(CharacterMotorTerrainTest, ACliffStopsAWalkerHeadOnAndHeKeepsToTheGround) {
    Vector3 end = Walk({0, 0, 0}, {1, 0, 0}, 20);  // 100 m of walking: far past the cliff
    // Up the gentle slope past the flat cell, then held at the foot of the cliff.
    EXPECT_GT(end.x, 12.0f);
    EXPECT_LT(end.x, 10 + 2 + 6 + 4.0f);
    float h;
    Vector3 n;
    ASSERT_TRUE(TerrainCollider::GroundAt(*world, end, h, n));
    EXPECT_NEAR(end.y, h, 1e-3f);  // on the ground, not floating or sunk
    EXPECT_LT(end.y, 2.0f);
    // Held there: more pushing goes nowhere.
    Vector3 again = Walk(end, {1, 0, 0}, 2);
    EXPECT_NEAR(again.x, end.x, 0.05f);
    // Back down onto the floor: exactly on it again.
    motor->SetMoveDirection({-1, 0, 0});
    Step(*world, 180);
    EXPECT_LT(soldier->GetTransform().Position().x, 5.0f);
    EXPECT_EQ(soldier->GetTransform().Position().y, 0.0f);
}

TEST_F(CharacterMotorTerrainTest, WalkingAtASlantSlidesAlongTheCliffAndNoWayLeadsOut) {
    Vector3 end = Walk({0, 0, 0}, Vector3(1, 0, 0.3f).Normalized(), 20);
    EXPECT_LT(end.x, 22.0f);
    EXPECT_GT(end.z, 5.0f);  // slid along the wall
    for (Vector3 direction : {Vector3{-1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, -1},
                              Vector3(1, 0, 1).Normalized(), Vector3(-1, 0, -1).Normalized()}) {
        Vector3 out = Walk({0, 0, 0}, direction, 40);
        EXPECT_LT(std::abs(out.x), 24.0f) << direction.x << ", " << direction.z;
        EXPECT_LT(std::abs(out.z), 24.0f) << direction.x << ", " << direction.z;
    }
}

TEST_F(CharacterMotorTerrainTest, OneSetDownOnTheCliffFaceSlidesOffItBackToStandableGround) {
    // Find a steep spot on the cliff east of the floor.
    Vector3 spot;
    float h = 0;
    Vector3 n;
    for (float x = 18; x < 40; x += 0.25f) {
        ASSERT_TRUE(TerrainCollider::GroundAt(*world, {x, 0, 0.5f}, h, n));
        if (n.y < CharacterMotor::kMinWalkableNormalY) {
            spot = {x, h, 0.5f};
            break;
        }
    }
    ASSERT_GT(spot.x, 0.0f);
    Vector3 end = Walk(spot, {}, 3);  // no one steering
    EXPECT_LT(end.x, spot.x);
    ASSERT_TRUE(TerrainCollider::GroundAt(*world, end, h, n));
    EXPECT_GE(n.y, CharacterMotor::kMinWalkableNormalY);
    EXPECT_NEAR(end.y, h, 1e-3f);
    // On standable ground he stays put.
    Vector3 still = Walk(end, {}, 1);
    EXPECT_EQ(still, end);
}

TEST_F(CharacterMotorTerrainTest, TheTerrainsEdgeEndsTheWorldAndWithoutATerrainTheMotorIsFree) {
    // A terrain with no floor is a plateau a man can cross, up to its edge.
    terrain->floorCorners.clear();
    terrain->areaMin = {-5, 0, -5};
    terrain->areaMax = {5, 0, 5};
    terrain->wallHeight = 0;
    terrain->gentleRise = 0;
    terrain->roughness = 0;
    terrain->SetEnabled(false);  // the new fields take effect at the next enable
    terrain->SetEnabled(true);
    Vector3 end = Walk({0, 0, 0}, {1, 0, 0}, 4);
    EXPECT_LE(end.x, 5.0f);
    EXPECT_GT(end.x, 4.0f);

    ground->SetActive(false);
    end = Walk({0, 0, 0}, {1, 0, 0}, 4);
    EXPECT_NEAR(end.x, 20.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
