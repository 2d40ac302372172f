#include "kit/scene/PlacedSound.h"

#include "engine/services/Trace.h"
#include "tests/kit/character/KitTest.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/RecordingAudioSink.h"

namespace engine::test {
namespace {

class PlacedSoundTest : public KitTest {
  protected:
    void TearDown() override {
        AudioSink::Install(nullptr);
        KitTest::TearDown();
    }
    // A template with the blast, and a copy of it made at `at`.
    void SpawnAt(Vector3 at) {
        if (!blast) {
            blast = world->CreateTemplate("Blast");
            blast->AddComponent<PlacedSound>()->clip.AssignName("boom");
        }
        world->Spawn(*blast, at, Quaternion::Identity());
        Step(*world);
    }
    SceneObject* blast = nullptr;
    RecordingAudioSink sink;
};

TEST_F(PlacedSoundTest, EachCopyIsHeardOnceFromWhereItAppears) {
    AudioSink::Install(&sink);
    SpawnAt({12, 0, -3});
    SpawnAt({0, 5, 40});
    Step(*world, 10);
    ASSERT_EQ(sink.Count("one_shot", "boom"), 2);
    EXPECT_TRUE(sink.calls[1].at.spatial);
    EXPECT_FLOAT_EQ(sink.calls[1].at.position.z, 40);
    EXPECT_FLOAT_EQ(sink.calls[0].at.position.x, 12);
}

TEST_F(PlacedSoundTest, WithoutASinkNothingPlaysAndNothingIsTraced) {
    Trace::Clear();
    SpawnAt({1, 0, 1});
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(Trace::Entries().empty());
}

}  // namespace
}  // namespace engine::test
