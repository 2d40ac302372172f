// An enemy's map marker shows while his AI knows of the player and he lives.

#include "kit/character/AwarenessMarker.h"

#include "engine/ui/MapMarker.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

class AwarenessMarkerTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        SceneObject* soldier = world->CreateObject("Soldier");
        motor = soldier->AddComponent<CharacterMotor>();
        ai = soldier->AddComponent<AIController>();
        ai->sightDistance = 0;
        ai->noticeDistance = 0;  // nothing makes him aware but the test
        SceneObject* dot = world->CreateObject("MapMarker", soldier);
        marker = dot->AddComponent<MapMarker>();
        dot->AddComponent<AwarenessMarker>();
        Step(*world);
    }

    CharacterMotor* motor = nullptr;
    AIController* ai = nullptr;
    MapMarker* marker = nullptr;
};

TEST_F(AwarenessMarkerTest, ShowsOnlyWhileTheAIIsAwareAndAlive) {
    EXPECT_FALSE(marker->Enabled());  // a guard who knows nothing is not on the map
    ai->Isaware_active();
    Step(*world);
    EXPECT_TRUE(marker->Enabled());
    motor->isAlive = false;
    Step(*world);
    EXPECT_FALSE(marker->Enabled());
}

TEST_F(AwarenessMarkerTest, ASwitchedOffAIHidesIt) {
    ai->Isaware_active();
    Step(*world);
    ai->SetEnabled(false);
    Step(*world);
    EXPECT_FALSE(marker->Enabled());
}

}  // namespace
}  // namespace engine::test
