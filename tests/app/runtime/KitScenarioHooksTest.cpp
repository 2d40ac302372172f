// The runner's kit hooks: hit records for `send` and one real shot for `shoot`.

#include "app/runtime/KitScenarioHooks.h"

#include <any>

#include "app/runner/ScenarioHooks.h"
#include "kit/character/HitRecord.h"
#include "tests/game/combat/LastShotScene.h"

namespace combat_test {
namespace {

using nlohmann::json;

// False when there is no error at all, so a call that wrongly succeeds fails the check too.
bool Mentions(const std::optional<std::string>& error, std::string_view text) {
    return error && error->find(text) != std::string::npos;
}

class KitScenarioHooksTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The whole set is copied before the install, and TearDown puts it back before the base
        // class takes the world down.
        saved = ScenarioHooks::Installed();
        InstallKitScenarioHooks();
        MakePlayer();
        barrel = world->CreateObject("Barrel");
        // Straight along +z from the player, which is why the direction back to the attacker comes
        // out as exactly (0, 0, -1).
        barrel->GetTransform().SetPosition({0, 0, 8});
        barrel->SetTag("explosive");
        AddBody(*barrel);
        barrelHealth = barrel->AddComponent<Selvari_CharacterHealth>();
        barrelHealth->Health = barrelHealth->MaxHealth = 30;
        // One frame lets the new components start before a test uses them.
        engine::test::Step(*world);
    }
    void TearDown() override {
        ScenarioHooks::Installed() = saved;
        CombatTest::TearDown();
    }

    // The hook hands its result over in a std::any, so the cast throws unless it holds exactly a
    // HitRecord. On an error the caller's record stays as it was.
    std::optional<std::string> Record(const json& step, HitRecord& record) {
        engine::MessageArg arg;
        auto error = ScenarioHooks::Installed().makeHitRecord(step, *barrel, arg);
        if (!error)
            record = std::any_cast<HitRecord>(arg);
        return error;
    }

    ScenarioHooks saved;
    SceneObject* barrel = nullptr;
    Selvari_CharacterHealth* barrelHealth = nullptr;
};

TEST_F(KitScenarioHooksTest, SendBuildsTheHitRecordAGunWould) {
    HitRecord record;
    ASSERT_EQ(
        Record({{"send", "Barrel"}, {"message", "OnHit"}, {"damage", 40}, {"from", "tag:Player"}},
               record),
        std::nullopt);
    EXPECT_FLOAT_EQ(record.damage, 40);
    EXPECT_EQ(record.point, (Vector3{0, 0, 8})) << "the target's position by default";
    EXPECT_EQ(record.direction, (Vector3{0, 0, -1})) << "back towards the attacker";
    EXPECT_EQ(record.attacker.Get(), player);

    // No "from" and no "damage" this time: the attacker is empty, the direction is zero and the
    // damage is 0. The same variable is reused, so a value left from the first hit would be
    // noticed.
    ASSERT_EQ(Record({{"send", "Barrel"}, {"message", "OnHit"}, {"point", {1, 2, 3}}}, record),
              std::nullopt);
    EXPECT_EQ(record.point, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(record.damage, 0);
    EXPECT_FALSE(record.attacker);
    EXPECT_EQ(record.direction, Vector3{});
}

TEST_F(KitScenarioHooksTest, SendNamesTheKeyItCannotUse) {
    // A text for "point" is taken as a selector, so "Nowhere" fails in the lookup and not by its
    // type, while two numbers are too few for a position.
    const struct {
        json step;
        const char* says;
    } cases[] = {
        {{{"send", "Barrel"}, {"damage", "lots"}}, "\"damage\" must be a number"},
        {{{"send", "Barrel"}, {"point", {1, 2}}}, "\"point\" is [x, y, z] or a selector"},
        {{{"send", "Barrel"}, {"point", "Nowhere"}}, "no object matches \"Nowhere\""},
        {{{"send", "Barrel"}, {"from", 7}}, "\"from\" must be a selector text"},
        {{{"send", "Barrel"}, {"from", "tag:Nobody"}}, "no object matches \"tag:Nobody\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.dump());
        HitRecord record;
        EXPECT_TRUE(Mentions(Record(c.step, record), c.says));
    }
}

TEST_F(KitScenarioHooksTest, ShootFiresTheShootersGunThroughTheGamesStep) {
    auto& shoot = ScenarioHooks::Installed().shoot;
    // The target comes first and the shooter second.
    ASSERT_EQ(shoot(*barrel, *player), std::nullopt);
    // 30 - 10 * 2 = 10.
    EXPECT_FLOAT_EQ(barrelHealth->Health, 10) << "one hit of 10, doubled in Medium";
    EXPECT_EQ(LogCount("Onhittt"), 1u) << "the game's step, not the plain one";

    // The world has not stepped since the first shot, so the gun has had no time to get ready
    // again.
    EXPECT_TRUE(Mentions(shoot(*barrel, *player), "did not fire: not ready"));
    EXPECT_TRUE(Mentions(shoot(*player, *barrel), "\"Barrel\" carries no active kit gun"));
    // Ghost never gets a body, unlike the barrel in SetUp, so there is nothing for a shot to hit.
    SceneObject* ghost = world->CreateObject("Ghost");
    EXPECT_TRUE(Mentions(shoot(*ghost, *player), "\"Ghost\" has no live collider"));
    // A gun that is switched off does not count as carried, and this is reported instead of "not
    // ready".
    gun->Object()->SetActive(false);
    EXPECT_TRUE(Mentions(shoot(*barrel, *player), "carries no active kit gun"));
    // Still 10: the refused shots did no damage.
    EXPECT_FLOAT_EQ(barrelHealth->Health, 10);
}

}  // namespace
}  // namespace combat_test
