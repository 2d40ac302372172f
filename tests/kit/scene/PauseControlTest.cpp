// The generic pause control and the platform's own control texts.

#include "engine/input/Input.h"
#include "engine/services/Settings.h"
#include "engine/ui/Text.h"
#include "kit/scene/PauseControl.h"
#include "kit/scene/PlatformText.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

class PauseControlTest : public KitTest {
  protected:
    void TearDown() override {
        Settings::ResetForTests();
        KitTest::TearDown();
    }
};

TEST_F(PauseControlTest, PauseStopsTheGameUnderItsPanelAndResumeUndoesIt) {
    SceneObject* panel = world->CreateObject("Paused");
    panel->SetActive(false);
    SceneObject* hud = world->CreateObject("HUD");
    auto* control = world->CreateObject("Pause")->AddComponent<PauseControl>();
    control->pausedPanel = panel;
    control->hideWhilePaused = {hud};

    control->OnTapPause();
    EXPECT_EQ(world->TimeScale(), 0);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_TRUE(control->Paused());

    control->OnTapResume();
    EXPECT_EQ(world->TimeScale(), 1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_FALSE(control->Paused());
}

TEST_F(PauseControlTest, PlatformTextNamesTouchControlsOnAndroidOnlyAndChoosesWhenShown) {
    struct Case {
        const char* platform;
        const char* shown;
    };
    for (const Case c : {Case{"Android", "sticks"}, Case{"Linux", "keys"}, Case{"", "keys"}}) {
        SCOPED_TRACE(c.platform);
        Settings::ResetForTests();
        if (*c.platform)
            Settings::Override(std::string(Settings::kPlatform), c.platform);
        SceneObject* tip = world->CreateObject("Tip");
        tip->SetActive(false);
        auto* text = tip->AddComponent<Text>();
        text->text = "as laid out";
        auto* platformText = tip->AddComponent<PlatformText>();
        platformText->android = "sticks";
        platformText->desktop = "keys";
        tip->SetActive(true);
        EXPECT_EQ(text->text, c.shown);
    }
}

// The prompts follow the device used last: the pad's buttons while a pad was used last,
// touch while a finger was, keys and mouse otherwise; a text without a pad's version keeps
// the keys'. Android always names its touch controls.
TEST_F(PauseControlTest, PlatformTextFollowsTheDeviceUsedLastWhileItShows) {
    SceneObject* tip = world->CreateObject("Tip");
    auto* text = tip->AddComponent<Text>();
    auto* platformText = tip->AddComponent<PlatformText>();
    platformText->android = "sticks";
    platformText->desktop = "keys";
    platformText->gamepad = "pad";
    SceneObject* hint = world->CreateObject("Hint");
    auto* hintText = hint->AddComponent<Text>();
    hint->AddComponent<PlatformText>()->desktop = "R reload";
    struct Case {
        Device device;
        const char* shown;
        const char* hint;
    };
    for (const Case c :
         {Case{Device::Gamepad, "pad", "R reload"}, Case{Device::Touch, "sticks", ""},
          Case{Device::KeyboardMouse, "keys", "R reload"}}) {
        Input::SetLastDevice(c.device);
        Step(*world);
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(hintText->text, c.hint);
    }
    Settings::Override(std::string(Settings::kPlatform), "Android");
    Input::SetLastDevice(Device::Gamepad);
    Step(*world);
    EXPECT_EQ(text->text, "sticks");
    Input::ResetForTests();
}

}  // namespace
}  // namespace engine::test
