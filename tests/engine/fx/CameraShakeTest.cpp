// The explosion's camera shake: it starts when its object is switched on, fades over
// game time, is weaker far from the drawing camera, and never moves a transform.

#include "engine/fx/CameraShake.h"

#include "engine/EngineTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

class CameraShakeTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
        ParticleSystem::ResetForTests();
        CameraShake::ResetForTests();
        ParticleSystem::SetWanted(true);
        eye = world->CreateObject("Eye");
        eye->AddComponent<Camera>();
    }
    void TearDown() override {
        CameraShake::ResetForTests();
        ParticleSystem::ResetForTests();
        CoreTest::TearDown();
    }
    CameraShake* Blast(Vector3 at) {
        SceneObject* blast = world->CreateObject("Blast");
        blast->GetTransform().SetPosition(at);
        auto* shake = blast->AddComponent<CameraShake>();
        shake->duration = 0.5f;
        shake->range = 50;
        return shake;
    }
    SceneObject* eye = nullptr;
};

TEST_F(CameraShakeTest, ShakesForItsDurationOfGameTime) {
    Blast({0, 0, 5});
    Step(*world, 1, 0.02);
    EXPECT_EQ(CameraShake::Running(), 1u);
    EXPECT_GT(CameraShake::Offset().Magnitude(), 0);
    EXPECT_EQ(eye->GetTransform().Position(), Vector3{});
    world->SetTimeScale(0);
    Step(*world, 100, 0.02);  // paused: still shaking
    EXPECT_EQ(CameraShake::Running(), 1u);
    world->SetTimeScale(1);
    Step(*world, 25, 0.02);
    EXPECT_EQ(CameraShake::Running(), 0u);
    EXPECT_EQ(CameraShake::Offset(), Vector3{});
}

TEST_F(CameraShakeTest, BeyondItsRangeNothingShakes) {
    Blast({0, 0, 80});
    Step(*world, 1, 0.02);
    EXPECT_EQ(CameraShake::Running(), 0u);
}

TEST_F(CameraShakeTest, NoShakeWhileNoRendererWantsParticles) {
    ParticleSystem::SetWanted(false);
    Blast({0, 0, 5});
    Step(*world, 1, 0.02);
    EXPECT_EQ(CameraShake::Running(), 0u);
}

}  // namespace
}  // namespace engine::test
