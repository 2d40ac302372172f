// The kit's gunner: it turns its turret towards the player and fires its
// projectile template at him every interval he stays within range (the first
// one interval after he enters), never out of range nor at the pause gate.

#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "kit/weapons/Gunner.h"
#include "kit/weapons/Projectile.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

struct GunnerCase {
    const char* name;
    float playerDistance;  // along +x; range 30
    bool paused;
    int shots;  // in 3.5 s at one a second
};

const GunnerCase kGunnerCases[] = {
    {"InRange", 20, false, 3},
    {"OutOfRange", 40, false, 0},
    {"Paused", 20, true, 0},
};

void PrintTo(const GunnerCase& c, std::ostream* os) {
    *os << c.name;
}

class GunnerTest : public KitTest, public ::testing::WithParamInterface<GunnerCase> {};

TEST_P(GunnerTest, FiresAtItsIntervalWithinRange) {
    const GunnerCase& c = GetParam();
    PhysicsWorld::Install(*world);
    SceneObject* shell = world->CreateTemplate("Shell");
    shell->AddComponent<Projectile>()->speed = 5;
    SceneObject* player = world->CreateObject("Hero");
    player->SetTag("Player");
    player->GetTransform().SetPosition({c.playerDistance, 0, 0});
    SceneObject* tank = world->CreateObject("Tank");
    SceneObject* turret = world->CreateObject("Turret", tank);
    SceneObject* muzzle = world->CreateObject("Muzzle", turret);
    muzzle->GetTransform().SetLocalPosition({0, 1.2f, 2});
    auto* gunner = tank->AddComponent<Gunner>();
    gunner->turret = turret;
    gunner->muzzle = muzzle;
    gunner->projectile.object = shell;
    gunner->range = 30;
    gunner->fireInterval = 1;
    CharacterKitHooks::isPaused = [paused = c.paused] { return paused; };

    StepSeconds(*world, 3.5);
    EXPECT_EQ(gunner->ShotCount(), c.shots);
    const std::vector<Projectile*> flying = world->FindComponents<Projectile>();
    ASSERT_EQ(flying.size(), static_cast<size_t>(c.shots));
    if (c.shots == 0) {
        EXPECT_NEAR(turret->GetTransform().Forward().z, 1, 1e-4f);  // never turned
        return;
    }
    EXPECT_NEAR(turret->GetTransform().Forward().x, 1, 1e-4f);
    for (Projectile* p : flying) {
        EXPECT_EQ(p->owner.Get(), tank);
        EXPECT_NEAR(p->GetTransform().Forward().x, 1, 1e-3f);  // level with the aim point
    }
}

class GunnerSettingsTest : public KitTest {};

TEST_F(GunnerSettingsTest, NoProjectileIsReportedOnce) {
    world->CreateObject("Tank")->AddComponent<Gunner>();
    Step(*world, 3);
    EXPECT_EQ(EngineErrorCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, GunnerTest, ::testing::ValuesIn(kGunnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
