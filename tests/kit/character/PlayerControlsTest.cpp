// When the player controller asks for the pointer (the player's controls are up): decided
// from the scene's state, in any scene.

#include <functional>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/PlayerController.h"
#include "kit/character/PlayerControls.h"
#include "kit/character/ThirdPersonCamera.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

struct Scene {
    World* world = nullptr;
    SceneObject* player = nullptr;
    PlayerController* controller = nullptr;
    CharacterMotor* motor = nullptr;
    SceneObject* canvas = nullptr;
};

// A panel centred on the screen, with a button on it or not.
SceneObject* Panel(Scene& s, float width, float height, bool withButton) {
    SceneObject* panel = s.world->CreateObject("Panel", s.canvas);
    panel->AddComponent<Image>()->rect = {{640, 360, 0}, {width, height, 0}};
    if (withButton) {
        Button* button = s.world->CreateObject("Ok", panel)->AddComponent<Button>();
        button->interactable = false;  // a dialog's buttons still held back count too
    }
    return panel;
}

class PlayerControlsTest : public KitTest {
  protected:
    // A player seeing through his own rig, and an interface canvas with nothing on it.
    Scene Build() {
        world.reset();  // the old one first: its end clears the current world
        world = std::make_unique<World>();
        Scene s;
        s.world = world.get();
        SceneObject* rig = world->CreateObject("PlayerCamRig");
        rig->AddComponent<Camera>();
        rig->AddComponent<ThirdPersonCamera>();
        s.player = world->CreateObject("PlayerSoldier");
        s.motor = s.player->AddComponent<CharacterMotor>();
        s.controller = s.player->AddComponent<PlayerController>();
        s.controller->cameraRig = rig;
        s.canvas = world->CreateObject("Canvas");
        s.canvas->AddComponent<Canvas>();
        return s;
    }
};

TEST_F(PlayerControlsTest,
       UpAndAskingForThePointerOnlyWhileThePlayerRunsAndSeesThroughHisOwnCameraWithNoPanelUp) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        bool up;
    };
    const Case cases[] = {
        {"playing", [](Scene&) {}, true},
        {"time stopped (a dialog that stops the game)", [](Scene& s) { s.world->SetTimeScale(0); },
         false},
        {"slowed down", [](Scene& s) { s.world->SetTimeScale(0.3f); }, true},
        {"the kit's pause gate shut",
         [](Scene&) { CharacterKitHooks::isPaused = [] { return true; }; }, false},
        {"the player dead", [](Scene& s) { s.motor->isAlive = false; }, false},
        {"the controller off", [](Scene& s) { s.controller->SetEnabled(false); }, false},
        {"no player (a menu)", [](Scene& s) { s.player->SetActive(false); }, false},
        {"an intro camera draws instead",
         [](Scene& s) { s.world->CreateObject("IntroCam")->AddComponent<Camera>()->depth = 2; },
         false},
        {"a full-screen panel with a button (dialog, briefing, menu)",
         [](Scene& s) { Panel(s, 1280, 720, true); }, false},
        {"a full-screen flash without a button", [](Scene& s) { Panel(s, 1280, 720, false); },
         true},
        {"a small control (the pause button)", [](Scene& s) { Panel(s, 80, 56, true); }, true},
        {"a dialog on a switched-off canvas",
         [](Scene& s) {
             Panel(s, 1280, 720, true);
             s.canvas->GetComponent<Canvas>()->SetEnabled(false);
         },
         true},
        {"a dialog switched off", [](Scene& s) { Panel(s, 1280, 720, true)->SetActive(false); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterKitHooks::ResetForTests();
        Scene scene = Build();
        c.change(scene);
        EXPECT_EQ(PlayerControls::Up(*scene.controller), c.up);
        // The controller asks the engine's input for the pointer in the frames they are up,
        // while a device that can capture it takes input.
        Input::SetPointerCapturable(true);
        world->Step(1.0 / 60);
        EXPECT_EQ(Input::PointerCaptureRequested(), c.up);
        Input::SetPointerCapturable(false);
        world->Step(1.0 / 60);
        EXPECT_FALSE(Input::PointerCaptureRequested()) << "nobody to capture it";
    }
}

}  // namespace
}  // namespace engine::test
