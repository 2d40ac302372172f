// The player's effects density: emitters emit that share of their particles, spread evenly,
// and at full density exactly what they always did.

#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/engine/fx/ParticleTest.h"

namespace engine::test {
namespace {

class ParticleDensityTest : public ParticleTest {};

TEST_F(ParticleDensityTest, AnEmitterEmitsTheDensitysShareOfItsParticles) {
    const struct {
        float density;
        size_t burst, rate;  // from a burst of 40, and a rate of 50/s over one second
    } cases[] = {{1, 40, 50}, {0.5f, 20, 25}, {0.25f, 10, 12}, {0, 0, 0}, {3, 40, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        ParticleSystem::ResetForTests();
        ParticleSystem::SetWanted(true);
        ParticleSystem::SetDensity(c.density);
        SceneObject* object = world->CreateObject("Emitter");
        auto* burst = object->AddComponent<ParticleEmitter>();
        burst->burstCount = 40;
        burst->maxParticles = 1000;
        burst->lifetimeMin = burst->lifetimeMax = 10;
        Step(*world, 1, 0.02);
        EXPECT_EQ(ParticleSystem::CountOf(*burst), c.burst);
        auto* rate = world->CreateObject("Rate")->AddComponent<ParticleEmitter>();
        rate->rate = 50;
        rate->duration = 1;
        rate->maxParticles = 1000;
        rate->lifetimeMin = rate->lifetimeMax = 10;
        Step(*world, 60, 0.02);
        EXPECT_NEAR(static_cast<double>(ParticleSystem::CountOf(*rate)),
                    static_cast<double>(c.rate), 1.0);
        world->Destroy(object);
        world->Destroy(rate->Object());
        Step(*world, 1, 0.02);
    }
}

}  // namespace
}  // namespace engine::test
