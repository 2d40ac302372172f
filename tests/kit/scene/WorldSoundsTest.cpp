// The world's own sounds go to the installed sink only: walkers step, rotors and driving
// engines loop while near, and with no sink nothing is played or traced.

#include "kit/scene/WorldSounds.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/render/MeshFilter.h"
#include "engine/services/Trace.h"
#include "kit/character/CharacterMotor.h"
#include "tests/kit/character/KitTest.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/RecordingAudioSink.h"

namespace engine::test {
namespace {

class WorldSoundsTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        sounds = world->CreateObject("WorldSounds")->AddComponent<WorldSounds>();
        sounds->footstepSound.AssignName("footstep");
        sounds->rotorSound.AssignName("rotor");
        sounds->engineSound.AssignName("engine");
        sounds->rotorModels = {"helicopter.glb"};
        sounds->engineModels = {"car.glb"};
        walker = world->CreateObject("Walker");
        walker->AddComponent<CharacterMotor>()->moveSpeed = 0;
    }
    void TearDown() override {
        AudioSink::Install(nullptr);
        KitTest::TearDown();
    }
    SceneObject* Look(const std::string& name, const std::string& model, Vector3 at) {
        SceneObject* o = world->CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<MeshFilter>()->model = model;
        return o;
    }
    // Walks `walker` `metres` along +x in 10 cm frames.
    void Walk(float metres) {
        for (int i = 0; i < static_cast<int>(metres * 10 + 0.5f); ++i) {
            walker->GetTransform().SetPosition(walker->GetTransform().Position() + Vector3{0.1f, 0, 0});
            Step(*world);
        }
    }

    RecordingAudioSink sink;
    WorldSounds* sounds = nullptr;
    SceneObject* walker = nullptr;
};

TEST_F(WorldSoundsTest, AWalkerStepsOnceEveryStepLengthWhereHeIs) {
    AudioSink::Install(&sink);
    Step(*world);
    Walk(4);  // 0.8 m a step
    EXPECT_EQ(sink.Count("one_shot", "footstep"), 5);
    ASSERT_FALSE(sink.calls.empty());
    EXPECT_TRUE(sink.calls.back().at.spatial);
    EXPECT_NEAR(sink.calls.back().at.position.x, 4, 0.11f);
    // Standing or dead, he makes no sound.
    Step(*world, 30);
    walker->GetComponent<CharacterMotor>()->isAlive = false;
    Walk(2);
    EXPECT_EQ(sink.Count("one_shot", "footstep"), 5);
}

TEST_F(WorldSoundsTest, RotorsLoopWhileNearAndEnginesOnlyWhileDriving) {
    AudioSink::Install(&sink);
    SceneObject* heli = Look("Heli", "helicopter.glb", {0, 0, 50});
    SceneObject* car = Look("Car", "car.glb", {0, 0, 20});
    Look("Rock", "rock_a.glb", {0, 0, 5});
    Step(*world, 5);
    EXPECT_EQ(sink.Count("loop", "rotor"), 1) << "started once, kept playing";
    EXPECT_EQ(sink.Count("loop", "engine"), 0) << "a parked car is quiet";
    for (int i = 0; i < 5; ++i) {
        car->GetTransform().SetPosition(car->GetTransform().Position() + Vector3{0.2f, 0, 0});
        Step(*world);
    }
    EXPECT_EQ(sink.Count("loop", "engine"), 1);
    EXPECT_EQ(sink.Count("loop"), 2);
    // Out of hearing, the rotor stops; the parked car too.
    heli->GetTransform().SetPosition({0, 0, 5000});
    Step(*world, 2);
    EXPECT_EQ(sink.Count("stop"), 2);
}

TEST_F(WorldSoundsTest, WithoutASinkNothingPlaysAndNothingIsTraced) {
    Look("Heli", "helicopter.glb", {0, 0, 10});
    Trace::Clear();
    Step(*world);
    Walk(3);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(Trace::Entries().empty());
}

}  // namespace
}  // namespace engine::test
