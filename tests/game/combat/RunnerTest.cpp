/*
 * Sends a runner along a path of points and checks his place, heading and waiting after stepped
 * frames. The path is one object whose children are the points, and the follower is added by its
 * registered type name, so CharterScript and Chartertwoo can go through the same checks. Once its
 * fields are set, the follower does all the moving and the tests only step time and read position
 * and counter. Tests that loop over cases call NewWorld first, which ends the life of every object
 * from the round before.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/CharterScript.h"
#include "game/combat/Chartertwoo.h"
#include "tests/game/combat/RunnerScene.h"

namespace combat_test {
namespace {

using engine::Vector3;

class RunnerTest : public RunnerScene {
  protected:
    // The points become children in the order given, and that is the order in which they are
    // walked.
    engine::SceneObject* MakePath(const std::vector<Vector3>& points) {
        engine::SceneObject* path = Make("Path");
        for (size_t i = 0; i < points.size(); ++i)
            Make("Point" + std::to_string(i), points[i], path);
        return path;
    }

    // A follower of the given registered type (CharterScript or its twin).
    CharterScript* MakeRunner(std::string_view typeName, Vector3 at, engine::SceneObject* path,
                              float speed) {
        engine::SceneObject* runner = Make("Runner", at);
        // The name must be registered, since the result of Find is used without a check. The cast
        // holds only for CharterScript and types derived from it.
        auto* follower = static_cast<CharterScript*>(
            runner->AddComponent(*engine::TypeRegistry::Find(typeName)));
        follower->pathsGiven = path;
        follower->speed = speed;
        return follower;
    }

    static Vector3 PositionOf(const engine::Component& c) {
        return c.Object()->GetTransform().Position();
    }
};

TEST_F(RunnerTest, WalksThePathThenStraightBackToTheFirstPoint) {
    // The legs are 4, 4 and about 5.66 long. Reaching the seventh entry takes roughly 25.7 units,
    // or 6.4 s at speed 4, so the 12 s limit leaves ample room.
    const std::vector<Vector3> points = {{0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    for (std::string_view type : {"CharterScript", "Chartertwoo"}) {
        SCOPED_TRACE(std::string(type));
        NewWorld();
        CharterScript* runner = MakeRunner(type, {0, 0, 0}, MakePath(points), 4);

        std::vector<int> visited = {runner->counter};
        bool backLeg = false;
        for (int frame = 0; frame < 60 * 12 && visited.size() < 7; ++frame) {
            Frames(1);
            const Vector3 at = PositionOf(*runner);
            // A changed counter means that the previous target was reached in this very frame, so
            // the position can still be compared with that point.
            if (runner->counter != visited.back()) {
                // The point just left behind was reached.
                const Vector3 reached = points[static_cast<size_t>(visited.back())];
                EXPECT_LE(Vector3::Distance(at, reached), 0.1f) << "frame " << frame;
                backLeg = runner->counter == 0;
                visited.push_back(runner->counter);
            }
            // From the last point to the first along the line x + z = 4 (arrival is within 0.1).
            if (backLeg) {
                EXPECT_NEAR(at.x + at.z, 4, 0.1f) << "frame " << frame;
            }
        }
        EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
        EXPECT_FALSE(runner->isComplete);
    }
}

TEST_F(RunnerTest, TurnsOnlyAboutTheVertical) {
    // The point is 6 up but at 45 degrees on the ground, so the heading must be level with equal x
    // and z, each the root of 0.5. Facing the point directly would tilt forward.y to about 0.82.
    CharterScript* runner = MakeRunner("CharterScript", {0, 0, 0}, MakePath({{3, 6, 3}}), 1);
    Frames(10);
    const Vector3 forward = runner->GetTransform().Forward();
    EXPECT_NEAR(forward.y, 0, 1e-5f);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_GT(PositionOf(*runner).y, 0);  // it climbs towards the point
}

TEST_F(RunnerTest, WaitsWhileTheGateIsWithinSixUnitsAhead) {
    struct Case {
        const char* obstacle;
        float distance;  // to the obstacle's near face
        bool policeCar;
        float walkedAfterTwoSeconds;
    };
    // Free walking covers 2 s * 4 = 8 units, even through the wall, because only the named
    // obstacle stops him. The last row has the gate far off at 20, so the police car flag alone
    // holds him.
    const Case cases[] = {
        {"pasted__polySurface1", 5, false, 0},
        {"pasted__polySurface1", 7, false, 1},  // walks up to 6 units from it, then waits
        {"Wall", 5, false, 8},
        {"pasted__polySurface1", 20, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.obstacle) + " at " + std::to_string(c.distance));
        NewWorld();
        CharterScript* runner = MakeRunner("CharterScript", {0, 0, 0}, MakePath({{0, 0, 30}}), 4);
        runner->frontoffSets = {0, 1, 0};
        runner->isCollideWithPoliceCar = c.policeCar;
        // Its own parts are not in the way.
        runner->Object()->AddComponent<engine::CapsuleCollider>();
        // The bumper reaches to z 0.9, right in front of the runner, so a check that counted his
        // own parts would stop him at once.
        Make("Bumper", {0, 1, 0.6f}, runner->Object())
            ->AddComponent<engine::SphereCollider>()
            ->SetRadius(0.3f);
        // The box is 0.2 deep, so its centre goes 0.1 further back to put the near face at the
        // stated distance.
        engine::SceneObject* gate = Make(c.obstacle, {0, 1, c.distance + 0.1f});
        gate->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.2f});

        Seconds(2);
        EXPECT_NEAR(PositionOf(*runner).z, c.walkedAfterTwoSeconds, 4.0f / 60);
        // Only the two cases stopped by the gate go on. Once it opens, half a second at speed 4
        // adds 2 units.
        if (c.walkedAfterTwoSeconds < 2 && !c.policeCar) {
            gate->SetActive(false);  // the gate opens
            Seconds(0.5);
            EXPECT_NEAR(PositionOf(*runner).z, c.walkedAfterTwoSeconds + 2, 4.0f / 60);
        }
    }
}

TEST_F(RunnerTest, TheTwinIsItsOwnTypeWithTheSameFields) {
    engine::SceneObject* both = Make("Both");
    auto* twin = both->AddComponent<Chartertwoo>();
    auto* own = both->AddComponent<CharterScript>();
    // The twin was added first, so a search that also accepted derived types would return it
    // instead of own.
    EXPECT_EQ(CharterScript::FindOn(*both), own);
    EXPECT_NE(CharterScript::FindOn(*both), twin);
    const engine::TypeInfo* twinType = engine::TypeRegistry::Find("Chartertwoo");
    ASSERT_NE(twinType, nullptr);
    EXPECT_NE(twinType->FindField("pathsGiven"), nullptr);
    EXPECT_NE(twinType->FindField("speed"), nullptr);
}

}  // namespace
}  // namespace combat_test
