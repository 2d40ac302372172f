// Integer hit points by tag: starting points, bar steps (a full bar reaches exactly 0),
// one death per enabling, the player's shared pool and the failure it brings.

#include "game/combat/DamageManager.h"

#include <set>

#include "engine/ui/Image.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "tests/game/combat/DamageTestWorld.h"

namespace combat_test {
namespace {

class DamageManagerTest : public DamageTestWorld {
  protected:
    void SetUp() override {
        DamageTestWorld::SetUp();
        hub = MakeHub("controls");
    }

    /// An object tagged `tag` with a health bar child, started.
    DamageManager* MakeUnit(std::string_view tag) {
        engine::SceneObject* unit = Make("Unit", tag);
        bar = Make("Bar", {}, unit);
        auto* damage = unit->AddComponent<DamageManager>();
        damage->heath_bar = bar;
        Frames(1);
        return damage;
    }

    /// The player's object with its pool bar, and the failure dialog on "MainCamera".
    DamageManager* MakePlayer() {
        engine::SceneObject* camera = Make("MainCamera", "MainCamera");
        camera->SetActive(false);
        dialogs = camera->AddComponent<KQ27_Panels_Handler>();
        failed = Make("Failed");
        failed->SetActive(false);
        dialogs->failedPanel = failed;
        camera->SetActive(true);
        engine::SceneObject* armour = Make("ArmourBar");
        fill = armour->AddComponent<engine::Image>();
        engine::SceneObject* player = Make("PlayerSoldier", "Player");
        auto* damage = player->AddComponent<DamageManager>();
        damage->plbar = armour;
        Frames(1);
        return damage;
    }

    float BarX() const { return bar->GetTransform().LocalScale().x; }

    Drulani_RocketColisionChecker* hub = nullptr;
    engine::SceneObject* bar = nullptr;
    KQ27_Panels_Handler* dialogs = nullptr;
    engine::SceneObject* failed = nullptr;
    engine::Image* fill = nullptr;
};

TEST_F(DamageManagerTest, TheTagSetsHitPointsAndTheBarStepSoAFullBarEndsAtExactlyZero) {
    struct Case {
        const char* tag;
        int32_t hp;
        int32_t split;  // hits of this size use the points up
    };
    const Case cases[] = {{"tank", 500, 500}, {"tank", 500, 1},   {"tank", 500, 100},
                          {"car1", 400, 400}, {"car1", 400, 1},   {"enemy", 400, 100},
                          {"enemy", 400, 7},  {"turret", 400, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " in hits of " + std::to_string(c.split));
        DamageManager* unit = MakeUnit(c.tag);
        EXPECT_EQ(unit->HP, c.hp);
        int32_t dealt = 0;
        while (dealt + c.split <= c.hp) {
            unit->ApplyDamage(c.split);
            dealt += c.split;
        }
        if (dealt < c.hp) {
            // 400 is not a multiple of 7: the last hit overshoots and leaves the bar negative.
            unit->ApplyDamage(c.split);
            EXPECT_LT(BarX(), 0.0f);
        } else {
            EXPECT_EQ(BarX(), 0.0f);
        }
        EXPECT_LE(unit->HP, 0);
        EXPECT_FALSE(unit->Object()->ActiveSelf());  // handed to the destruction hub
        world->Destroy(unit->Object());
        Frames(1);
    }
}

TEST_F(DamageManagerTest, ATagOutsideTheTableOnlySounds) {
    DamageManager* crate = MakeUnit("Untagged");
    crate->HitSound.resize(1);
    crate->HitSound[0].AssignName("thud");
    EXPECT_EQ(crate->HP, 400);
    for (int i = 0; i < 5; ++i) crate->ApplyDamage(100);
    EXPECT_EQ(crate->HP, 400);
    EXPECT_EQ(BarX(), 1.0f);
    EXPECT_TRUE(crate->Object()->ActiveSelf());
    EXPECT_EQ(TraceCount("audio", "one_shot_at", "thud"), 5);
    EXPECT_DOUBLE_EQ(crate->dmgvalue_all, 100 * 0.0025);
}

TEST_F(DamageManagerTest, ATankDiesOnceAndThenIgnoresHits) {
    DamageManager* tank = MakeUnit("tank");
    tank->ApplyDamage(500);
    EXPECT_EQ(BarX(), 0.0f);
    EXPECT_EQ(tank->HP, 0);
    EXPECT_FALSE(tank->checkonetime);
    EXPECT_FALSE(tank->Object()->ActiveSelf());
    EXPECT_EQ(Explosions(), 1);
    EXPECT_DOUBLE_EQ(tank->dmgvalue_tank, 1.0);
    EXPECT_DOUBLE_EQ(tank->dmgvalue, 500 * 0.000125);

    // At exactly 0 it still takes a hit, without a second death.
    tank->ApplyDamage(1);
    EXPECT_EQ(tank->HP, -1);
    EXPECT_FLOAT_EQ(BarX(), -0.002f);
    EXPECT_EQ(Explosions(), 1);

    // Below 0 nothing happens any more, not even the bar step or the sound.
    tank->HitSound.resize(1);
    tank->HitSound[0].AssignName("clang");
    tank->ApplyDamage(50);
    EXPECT_EQ(tank->HP, -1);
    EXPECT_FLOAT_EQ(BarX(), -0.002f);
    EXPECT_EQ(TraceCount("audio", "one_shot_at"), 0);
    EXPECT_DOUBLE_EQ(tank->dmgvalue_tank, 0.002);  // the values of the last hit taken
}

TEST_F(DamageManagerTest, DeathRunsOncePerEnabling) {
    MakeSoundObject();
    DamageManager* enemy = MakeUnit("enemy");
    for (int i = 0; i < 3; ++i) enemy->ApplyDamage(100);
    EXPECT_TRUE(enemy->Object()->ActiveSelf());
    enemy->ApplyDamage(100);  // the fourth hit
    EXPECT_EQ(enemy->HP, 0);
    EXPECT_EQ(BarX(), 0.0f);
    EXPECT_FALSE(enemy->Object()->ActiveSelf());
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(TraceCount("audio", "one_shot", "boom"), 1);

    // Brought back at exactly 0 points, it is armed again and dies again.
    enemy->Object()->SetActive(true);
    EXPECT_TRUE(enemy->checkonetime);
    enemy->ApplyDamage(10);
    EXPECT_EQ(enemy->HP, -10);
    EXPECT_FALSE(enemy->Object()->ActiveSelf());
    EXPECT_EQ(Explosions(), 2);
}

TEST_F(DamageManagerTest, TheMessageReachesItWithIntegerOrFloatDamage) {
    DamageManager* car = MakeUnit("car1");
    world->SendMessage(car->Object(), "ApplyDamage", int32_t{100});
    world->SendMessage(car->Object(), "ApplyDamage", 50.0f);
    EXPECT_EQ(car->HP, 250);
    EXPECT_FLOAT_EQ(BarX(), 1.0f - 150 * 0.0025f);
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

TEST_F(DamageManagerTest, HitSoundsArePickedUniformlyAtTheObject) {
    DamageManager* turret = MakeUnit("turret");
    turret->Object()->GetTransform().SetPosition({3, 0, 4});
    for (const char* name : {"a", "b", "c"}) {
        turret->HitSound.emplace_back();
        turret->HitSound.back().AssignName(name);
    }
    for (int i = 0; i < 60; ++i) turret->ApplyDamage(1);
    std::set<std::string> played;
    for (const auto& entry : engine::Trace::Entries()) {
        if (entry.value("call", "") != "one_shot_at")
            continue;
        played.insert(entry.value("clip", ""));
        EXPECT_EQ(entry["point"], nlohmann::json({3.0, 0.0, 4.0}));
    }
    EXPECT_EQ(played, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(TraceCount("audio", "one_shot_at"), 60);
}

TEST_F(DamageManagerTest, ThePlayerDrainsTheSharedPoolAndFailsTheMissionOnce) {
    DamageManager* player = MakePlayer();
    EXPECT_EQ(player->HP, 40000);
    EXPECT_EQ(DamageManager::plHP, 8000);
    engine::DebugLog::Clear();

    for (int i = 0; i < 80; ++i) player->ApplyDamage(100);
    EXPECT_EQ(engine::DebugLog::Entries().front(), "pl_Hitmm8000");
    EXPECT_EQ(LogCount("pl_Hitmm100"), 1);
    EXPECT_EQ(DamageManager::plHP, 0);
    EXPECT_EQ(player->HP, 40000);  // the pool takes the damage
    EXPECT_EQ(fill->FillAmount(), 0.0f);
    EXPECT_TRUE(failed->ActiveSelf());
    EXPECT_EQ(LogCount("Failed Callded game_Dialog"), 1);
    const auto& log = engine::DebugLog::Entries();
    auto at = std::find(log.begin(), log.end(), "Level Failed here in mmmm");
    ASSERT_NE(at, log.end());
    ASSERT_NE(at + 1, log.end());
    EXPECT_EQ(*(at + 1), "attacked!!!");

    // Later hits still drain the pool, but fail nothing again.
    player->ApplyDamage(100);
    EXPECT_EQ(DamageManager::plHP, -100);
    EXPECT_EQ(LogCount("Failed Callded game_Dialog"), 1);
    EXPECT_EQ(LogCount("Level Failed here in mmmm"), 1);

    // The dialog stops game time; the object goes 1.5 s of game time after its death.
    const engine::ObjectRef body(player->Object());
    Frames(30);
    EXPECT_TRUE(body);
    world->SetTimeScale(1);
    Frames(89);
    EXPECT_TRUE(body);
    Frames(1);
    EXPECT_FALSE(body);
}

TEST_F(DamageManagerTest, ThePoolIsFullAgainWhenALevelStarts) {
    DamageManager::plHP = -300;  // lost the last level
    DamageManager* player = MakePlayer();
    EXPECT_EQ(DamageManager::plHP, 8000);
    player->ApplyDamage(7999);
    EXPECT_TRUE(player->Object()->ActiveSelf());
    EXPECT_FALSE(failed->ActiveSelf());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.000125f);
    player->ApplyDamage(1);
    EXPECT_EQ(fill->FillAmount(), 0.0f);
    EXPECT_TRUE(failed->ActiveSelf());

    // Other units starting do not touch the pool.
    MakeUnit("tank");
    EXPECT_EQ(DamageManager::plHP, 0);
    engine::TypeRegistry::ResetStatics();
    EXPECT_EQ(DamageManager::plHP, 8000);
}

TEST_F(DamageManagerTest, MissingHubOrDialogLeavesTheDeathUnhandled) {
    world->Destroy(hub->Object());
    Frames(1);
    DamageManager* tank = MakeUnit("tank");
    tank->ApplyDamage(600);
    EXPECT_EQ(tank->HP, -100);
    EXPECT_TRUE(tank->Object()->ActiveSelf());
    EXPECT_FALSE(tank->checkonetime);

    // No "MainCamera": the player's object still goes, nothing opens.
    engine::SceneObject* player = Make("PlayerSoldier", "Player");
    auto* damage = player->AddComponent<DamageManager>();
    Frames(1);
    damage->ApplyDamage(8000);
    EXPECT_EQ(LogCount("Level Failed here in mmmm"), 1);
    const engine::ObjectRef body(player);
    Seconds(1.5);
    EXPECT_FALSE(body);
    EXPECT_EQ(engine::EngineErrorCount(), 0u);
}

}  // namespace
}  // namespace combat_test
