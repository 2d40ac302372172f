// The player's field of view on the play camera: relative to the scene's own view, followed
// when the options change, and never over a view the scope narrowed.

#include "engine/render/Camera.h"
#include "engine/services/GameOptions.h"
#include "engine/services/OptionsStore.h"
#include "kit/character/ThirdPersonCamera.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

class ViewFieldOfViewTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        OptionsStore::ResetForTests();
        OptionsStore::OpenInMemory();
    }
    void TearDown() override {
        OptionsStore::ResetForTests();
        KitTest::TearDown();
    }
    static void SetFieldOfView(float degrees) {
        GameOptions o = OptionsStore::Current();
        o.fieldOfView = degrees;
        OptionsStore::Set(o);
    }
};

TEST_F(ViewFieldOfViewTest, ThePlayCameraTakesThePlayersViewAndTheScopeKeepsItsOwn) {
    SceneObject* rig = world->CreateObject("PlayerCamRig");
    Camera* lens = rig->AddComponent<Camera>();
    rig->AddComponent<ThirdPersonCamera>();
    lens->fieldOfView = 60;
    Step(*world, 1, 1.0 / 60);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60) << "the default view is the scene's own";

    SetFieldOfView(75);
    Step(*world, 1, 1.0 / 60);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 75);

    lens->fieldOfView = 20;  // the scope
    SetFieldOfView(90);
    Step(*world, 2, 1.0 / 60);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 20);
    lens->fieldOfView = 75;  // the scope lets go, back to the view it found
    Step(*world, 1, 1.0 / 60);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 90);
}

TEST_F(ViewFieldOfViewTest, ASceneWithAViewOfItsOwnKeepsItsShare) {
    SetFieldOfView(90);
    SceneObject* rig = world->CreateObject("PlayerCamRig");
    Camera* lens = rig->AddComponent<Camera>();
    lens->fieldOfView = 40;
    rig->AddComponent<ThirdPersonCamera>();
    Step(*world, 1, 1.0 / 60);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60);
}

}  // namespace
}  // namespace engine::test
