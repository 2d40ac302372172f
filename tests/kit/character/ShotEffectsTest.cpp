// The look of a gunshot: every shot of the kit's gun shows a muzzle flash and a tracer
// that ends where its ray ended, and an impact puff picked by what it struck; nothing of
// it happens while no renderer wants particles.

#include "kit/character/ShotEffects.h"

#include <string>
#include <vector>

#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/GunHooks.h"
#include "kit/pools/PoolManager.h"
#include "kit/pools/SpawnPool.h"
#include "kit/weapons/Projectile.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

constexpr int kMetalLayer = 10;

class ShotEffectsTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        GunHooks::ResetForTests();
        ParticleSystem::ResetForTests();
        ParticleSystem::SetWanted(true);
        PhysicsWorld::Install(*world);
        auto* look = world->CreateObject("ShotEffects")->AddComponent<ShotEffects>();
        look->muzzleFlash.object = Effect("Flash");
        look->tracer.object = Effect("Tracer");
        look->dust.object = Effect("Dust");
        look->sparks.object = Effect("Sparks");
        look->blood.object = Effect("Blood");
        look->launchFlash.object = Effect("Launch");
        look->metalLayers = 1 << kMetalLayer;
        SceneObject* shooter = world->CreateObject("Shooter");
        shooter->AddComponent<CharacterMotor>();
        gun = world->CreateObject("Rifle", shooter)->AddComponent<Gun>();
        gun->range = 50;
        Step(*world);
    }
    void TearDown() override {
        ParticleSystem::ResetForTests();
        KitTest::TearDown();
    }

    SceneObject* Effect(const std::string& name) {
        SceneObject* effect = world->CreateTemplate(name);
        auto* emitter = effect->AddComponent<ParticleEmitter>();
        emitter->burstCount = 3;
        emitter->lifetimeMin = emitter->lifetimeMax = 0.5f;
        emitter->speedMin = emitter->speedMax = 100;
        return effect;
    }
    // Something to shoot 10 m ahead at the gun's height: a character's body, or a box on
    // `layer`.
    void Target(bool character, int layer = 0) {
        SceneObject* object = world->CreateObject("Target");
        object->SetLayer(layer);
        object->GetTransform().SetPosition({0, 1.5f, 10});
        if (character) {
            auto* body = object->AddComponent<CapsuleCollider>();
            body->characterBody = true;
        } else {
            object->AddComponent<BoxCollider>();
        }
    }
    // The names of the effects the pool "fx" has handed out.
    static std::vector<std::string> Shown() {
        std::vector<std::string> names;
        SpawnPool* pool = PoolManager::Find("fx");
        if (!pool)
            return names;
        for (SceneObject* copy : pool->Object()->Children()) {
            if (pool->IsSpawned(copy))
                names.push_back(copy->Name());
        }
        return names;
    }

    Gun* gun = nullptr;
};

struct ImpactCase {
    const char* name;
    bool character;
    int layer;
    const char* impact;
};

class ShotImpactTest : public ShotEffectsTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(ShotImpactTest, ShowsFlashTracerAndThePuffOfWhatWasStruck) {
    Target(GetParam().character, GetParam().layer);
    Step(*world);
    ASSERT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Flash", "Tracer", GetParam().impact}));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ShotImpactTest,
                         ::testing::Values(ImpactCase{"Character", true, 0, "Blood"},
                                           ImpactCase{"Ground", false, 0, "Dust"},
                                           ImpactCase{"Vehicle", false, kMetalLayer, "Sparks"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotEffectsTest, AMissShowsFlashAndTracerOnly) {
    ASSERT_EQ(gun->Fire(), Gun::Shot::Missed);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Flash", "Tracer"}));
}

TEST_F(ShotEffectsTest, TheTracerDiesWhereTheRayEnded) {
    Target(false);
    Step(*world);
    ASSERT_EQ(gun->Fire(), Gun::Shot::Hit);
    SceneObject* tracer = nullptr;
    for (SceneObject* copy : PoolManager::Find("fx")->Object()->Children()) {
        if (copy->Name() == "Tracer")
            tracer = copy;
    }
    ASSERT_NE(tracer, nullptr);
    auto* streak = tracer->GetComponent<ParticleEmitter>();
    // The box's near face is 0.5 m before its centre, 10 m ahead.
    EXPECT_NEAR(streak->style.killDistance, 9.5f, 1e-3f);
    Step(*world);  // emitted, at 100 m/s
    EXPECT_EQ(ParticleSystem::CountOf(*streak), 3u);
    Step(*world, 4);  // 6.7 m out
    EXPECT_EQ(ParticleSystem::CountOf(*streak), 3u);
    Step(*world, 2);  // past 9.5 m
    EXPECT_EQ(ParticleSystem::CountOf(*streak), 0u);
}

TEST_F(ShotEffectsTest, ARocketOrShellLeavesWithALaunchFlash) {
    SceneObject* shell = world->CreateTemplate("Shell");
    shell->AddComponent<Projectile>();
    ASSERT_NE(Projectile::Launch(*world, *shell, {0, 2, 0}, {0, 0, 1}, nullptr, 0), nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Launch"}));
}

TEST_F(ShotEffectsTest, NothingShowsWhileNoRendererWantsParticles) {
    ParticleSystem::SetWanted(false);
    Target(true);
    Step(*world);
    ASSERT_EQ(gun->Fire(), Gun::Shot::Hit);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(PoolManager::Find("fx"), nullptr);
}

}  // namespace
}  // namespace engine::test
