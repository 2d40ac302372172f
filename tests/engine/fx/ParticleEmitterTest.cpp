// The engine's particles: bursts and rates, lifetimes that end, gravity and drag at a
// fixed step, the time scale's hold, the per-emitter cap, the same particles from the
// same seed, particles that outlive their emitter, and nothing at all while no
// renderer wants them.

#include "engine/fx/ParticleEmitter.h"

#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/fx/ParticleTest.h"

namespace engine::test {
namespace {

constexpr double kStep = 0.02;

class ParticleEmitterTest : public ParticleTest {
  protected:

    // An emitter on a new object; it starts playing when the object is built.
    ParticleEmitter* Emitter(int burst, float rate = 0, float duration = 0) {
        SceneObject* object = world->CreateObject("Emitter");
        auto* e = object->AddComponent<ParticleEmitter>();
        e->burstCount = burst;
        e->rate = rate;
        e->duration = duration;
        e->maxParticles = 1000;
        e->lifetimeMin = e->lifetimeMax = 1;
        return e;
    }
    void Frames(int count) { Step(*world, count, kStep); }
    static size_t Alive() { return ParticleSystem::Particles().size(); }
};

TEST_F(ParticleEmitterTest, ABurstComesOnceInTheFirstFrame) {
    ParticleEmitter* e = Emitter(12);
    Frames(1);
    EXPECT_EQ(ParticleSystem::CountOf(*e), 12u);
    Frames(10);
    EXPECT_EQ(ParticleSystem::CountOf(*e), 12u);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleEmitterTest, ARateEmitsPerSecondForItsDuration) {
    ParticleEmitter* e = Emitter(0, 50, 0.5f);  // 25 in all
    e->lifetimeMin = e->lifetimeMax = 10;
    Frames(10);  // 0.2 s
    EXPECT_EQ(ParticleSystem::CountOf(*e), 10u);
    Frames(40);  // 1 s: the duration is long over
    EXPECT_EQ(ParticleSystem::CountOf(*e), 25u);
}

TEST_F(ParticleEmitterTest, ALoopKeepsEmitting) {
    ParticleEmitter* e = Emitter(0, 50, 0.2f);
    e->loop = true;
    e->lifetimeMin = e->lifetimeMax = 10;
    Frames(50);
    EXPECT_EQ(ParticleSystem::CountOf(*e), 50u);
}

TEST_F(ParticleEmitterTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleEmitter* e = Emitter(20);
    e->lifetimeMin = 0.1f;
    e->lifetimeMax = 0.3f;
    Frames(1);
    ASSERT_EQ(Alive(), 20u);
    for (const Particle& p : ParticleSystem::Particles()) {
        EXPECT_GE(p.lifetime, 0.1f);
        EXPECT_LE(p.lifetime, 0.3f);
    }
    Frames(4);  // 0.08 s after the burst: none is due yet
    EXPECT_EQ(Alive(), 20u);
    Frames(12);  // 0.32 s
    EXPECT_EQ(Alive(), 0u);
}

TEST_F(ParticleEmitterTest, GravityAndDragIntegrateAsPhysicsDoes) {
    ParticleEmitter* e = Emitter(1);
    e->speedMin = e->speedMax = 10;  // straight up: the cone is 0
    e->style.gravity = 9.81f;
    e->style.drag = 0.5f;
    e->GetTransform().SetPosition({1, 2, 3});
    Frames(1);  // emitted at the emitter, not moved yet
    ASSERT_EQ(Alive(), 1u);
    float v = 10, y = 2;
    for (int k = 0; k < 25; ++k) {
        Frames(1);
        v = (v - 9.81f * static_cast<float>(kStep)) / (1 + 0.5f * static_cast<float>(kStep));
        y += v * static_cast<float>(kStep);
    }
    const Particle& p = ParticleSystem::Particles().front();
    EXPECT_NEAR(p.velocity.y, v, 1e-4f);
    EXPECT_NEAR(p.position.y, y, 1e-4f);
    EXPECT_NEAR(p.position.x, 1, 1e-5f);
    EXPECT_NEAR(p.position.z, 3, 1e-5f);
}

TEST_F(ParticleEmitterTest, TimeScaleZeroHoldsEveryParticle) {
    ParticleEmitter* e = Emitter(5);
    e->speedMin = e->speedMax = 3;
    e->coneAngle = 90;
    Frames(3);
    const std::vector<Particle> before = ParticleSystem::Particles();
    world->SetTimeScale(0);
    Frames(100);
    ASSERT_EQ(Alive(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(ParticleSystem::Particles()[k].position, before[k].position);
        EXPECT_EQ(ParticleSystem::Particles()[k].age, before[k].age);
    }
    world->SetTimeScale(0.1f);  // the bullet camera: a tenth of the motion per frame
    Frames(1);
    EXPECT_NEAR(ParticleSystem::Particles()[0].age, before[0].age + 0.1f * kStep, 1e-6f);
}

TEST_F(ParticleEmitterTest, TheCapHoldsPerEmitterAndForThePool) {
    ParticleEmitter* capped = Emitter(50);
    capped->maxParticles = 8;
    ParticleEmitter* big = Emitter(static_cast<int>(ParticleSystem::kCapacity));
    big->maxParticles = static_cast<int>(ParticleSystem::kCapacity) * 2;
    Frames(1);
    EXPECT_EQ(ParticleSystem::CountOf(*capped), 8u);
    EXPECT_EQ(Alive(), ParticleSystem::kCapacity);
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSameParticles) {
    auto run = [this](uint64_t seed) {
        ParticleSystem::Clear();
        ParticleSystem::Seed(seed);
        ParticleEmitter* e = Emitter(10);
        e->speedMin = 1;
        e->speedMax = 5;
        e->coneAngle = 60;
        e->lifetimeMin = 0.5f;
        e->lifetimeMax = 2;
        e->shape = ParticleShape::Sphere;
        e->radius = 1;
        Frames(5);
        std::vector<Vector3> positions;
        for (const Particle& p : ParticleSystem::Particles()) positions.push_back(p.position);
        world->Destroy(e->Object());
        Frames(1);
        return positions;
    };
    const std::vector<Vector3> first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleEmitterTest, WorldSpaceParticlesOutliveTheirEmitterLocalOnesDoNot) {
    ParticleEmitter* world_ = Emitter(4);
    ParticleEmitter* local = Emitter(3);
    local->style.worldSpace = false;
    Frames(1);
    ASSERT_EQ(Alive(), 7u);
    world_->Object()->SetActive(false);
    local->Object()->SetActive(false);
    Frames(1);
    EXPECT_EQ(Alive(), 4u);
}

TEST_F(ParticleEmitterTest, ANewSceneStartsWithoutTheOldScenesParticles) {
    Emitter(6);
    Frames(1);
    ASSERT_EQ(Alive(), 6u);
    world->ClearScene();
    ParticleEmitter* next = Emitter(2);
    Frames(1);
    EXPECT_EQ(Alive(), 2u);
    EXPECT_EQ(ParticleSystem::CountOf(*next), 2u);
}

TEST_F(ParticleEmitterTest, LocalSpaceParticlesFollowTheEmitter) {
    ParticleEmitter* e = Emitter(1);
    e->style.worldSpace = false;
    Frames(1);
    e->GetTransform().SetPosition({5, 0, 0});
    Frames(2);
    EXPECT_NEAR(ParticleSystem::Particles().front().position.x, 5, 1e-5f);
}

TEST_F(ParticleEmitterTest, AGroundRangeEmitsOnTheGroundBelowOrNotAtAll) {
    PhysicsWorld::Install(*world);
    SceneObject* ground = world->CreateObject("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ParticleEmitter* low = Emitter(0, 50, 1);  // within range
    low->groundRange = 10;
    low->GetTransform().SetPosition({2, 6, 3});
    ParticleEmitter* high = Emitter(0, 50, 1);  // too high above it
    high->groundRange = 10;
    high->GetTransform().SetPosition({0, 30, 0});
    Frames(5);
    EXPECT_EQ(ParticleSystem::CountOf(*high), 0u);
    ASSERT_EQ(ParticleSystem::CountOf(*low), 5u);
    for (const Particle& p : ParticleSystem::Particles()) {
        EXPECT_NEAR(p.position.y, 0, 1e-4f);
        EXPECT_NEAR(p.position.x, 2, 1e-4f);
    }
}

TEST_F(ParticleEmitterTest, NothingRunsWhileNoRendererWantsParticles) {
    ParticleSystem::SetWanted(false);
    ParticleEmitter* e = Emitter(10, 100, 1);
    Frames(10);
    EXPECT_EQ(Alive(), 0u);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleEmitterTest, ColourAndSizeFollowTheKeysOverLife) {
    ParticleEmitter* e = Emitter(1);
    e->lifetimeMin = e->lifetimeMax = 1;
    e->style.sizeStart = 1;
    e->style.sizeEnd = 3;
    e->style.colorStart = {1, 0, 0, 1};
    e->style.colorMid = {0, 1, 0, 1};
    e->style.colorEnd = {0, 0, 1, 0};
    Frames(1);
    Frames(25);  // half its life
    const Particle& p = ParticleSystem::Particles().front();
    EXPECT_NEAR(p.size, 2, 1e-3f);
    EXPECT_NEAR(p.color.g, 1, 1e-3f);
    Frames(12);  // three quarters: halfway from the middle key to the last
    const Particle& later = ParticleSystem::Particles().front();
    EXPECT_NEAR(later.color.b, (later.age / later.lifetime - 0.5f) * 2, 1e-4f);
    EXPECT_NEAR(later.color.b, 0.5f, 0.03f);
}

}  // namespace
}  // namespace engine::test
