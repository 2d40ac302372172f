// The model animation's clock: the scene's clip starts at once, a new clip fades in
// over its fade while the old one keeps moving, and game time (or real time) drives both.

#include "engine/anim/ModelAnimation.h"

#include "engine/EngineTypes.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

class ModelAnimationTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
        SceneObject* soldier = world->CreateObject("Soldier");
        animation = soldier->AddComponent<ModelAnimation>();
        animation->clip = "idle";
    }

    ModelAnimation* animation = nullptr;
};

TEST_F(ModelAnimationTest, SceneClipShowsAtOnceAndRunsInGameTime) {
    Step(*world, 30);
    EXPECT_EQ(animation->Current().clip, "idle");
    EXPECT_FLOAT_EQ(animation->Blend(), 1);
    EXPECT_NEAR(animation->Current().time, 30 * kFrameStep,
                1e-5);  // started before its first update

    world->SetTimeScale(0);
    const double held = animation->Current().time;
    Step(*world, 10);
    EXPECT_EQ(animation->Current().time, held);
}

TEST_F(ModelAnimationTest, NewClipFadesInWhileTheOldKeepsMoving) {
    Step(*world, 2);
    animation->Play("walk", 0.5f, 2);
    const double idleAt = animation->Previous().time;
    Step(*world, 15);  // a quarter second
    EXPECT_EQ(animation->Current().clip, "walk");
    EXPECT_EQ(animation->Previous().clip, "idle");
    EXPECT_NEAR(animation->Blend(), 0.5, 1e-4);
    EXPECT_NEAR(animation->Current().time, 2 * 0.25, 1e-4);  // at its rate
    EXPECT_NEAR(animation->Previous().time - idleAt, 0.25, 1e-4);

    animation->Play("walk", 0.5f, 1);  // already playing: goes on, new rate only
    Step(*world, 15);
    EXPECT_FLOAT_EQ(animation->Blend(), 1);
    EXPECT_NEAR(animation->Current().time, 0.75, 1e-4);
}

TEST_F(ModelAnimationTest, PlayOnceRestartsAndHolds) {
    Step(*world, 2);
    animation->PlayOnce("death", 0);
    Step(*world, 6);
    animation->PlayOnce("death", 0);
    EXPECT_EQ(animation->Current().time, 0);
    EXPECT_FALSE(animation->Current().loop);
    EXPECT_FLOAT_EQ(animation->Blend(), 1);
}

TEST_F(ModelAnimationTest, ASceneClipThatDoesNotLoopHoldsItsEnd) {
    SceneObject* fallen = world->CreateObject("Fallen");
    auto* held = fallen->AddComponent<ModelAnimation>();
    held->clip = "death";
    held->loop = false;
    Step(*world, 1);
    EXPECT_EQ(held->Current().clip, "death");
    EXPECT_FALSE(held->Current().loop);
    EXPECT_TRUE(animation->Current().loop);
}

TEST_F(ModelAnimationTest, UnscaledTimeRunsThroughAPause) {
    animation->unscaledTime = true;
    world->SetTimeScale(0);
    Step(*world, 31);
    EXPECT_GT(animation->Current().time, 0.4);
}

}  // namespace
}  // namespace engine::test
