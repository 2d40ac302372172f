/*
 * Builds a complete main menu scene in code, so that menu tests can press its buttons without a
 * scene file. A test adjusts the options, calls LoadMenu, and then reaches the menu and the
 * level-selection screen through the accessors. The options are read while the scene is being
 * built, so a change after loading has no effect until the next load. Object names and their place
 * under the canvas matter, because the lookups go by path.
 */
#pragma once

// "Main_Menu" as the menu tests need it: the menu on a root object, its panels under
// "Canvas", the level-selection screen on the level-selection panel, and the click sound.

#include <string>

#include "game/menus/KQ27_Main_Menu.h"
#include "game/menus/Kq27_Mission_Selection.h"
#include "tests/game/menus/MenuTestWorld.h"

namespace menus_test {

// The defaults describe the usual menu. A test changes a value to get an unusual layout, such as
// no levels or a missing click sound.
struct MenuOptions {
    int levels = 10;
    int missions = 2;
    bool clickSound = true;
    bool selectionShown = false;  // the level-selection panel is on when the scene opens
};

class MainMenuScene : public MenuWorld {
  protected:
    void LoadMenu() {
        Load("Main_Menu", [this](engine::World& w) { BuildMenu(w); });
        // Drops what the load itself recorded, so Clicks starts from zero.
        engine::Trace::Clear();
    }

    KQ27_Main_Menu& Menu() { return *Obj("Menu")->GetComponent<KQ27_Main_Menu>(); }
    Kq27_Mission_Selection& Selection() {
        return *Obj("Canvas/LevelSelection")->GetComponent<Kq27_Mission_Selection>();
    }
    // The click comes from a separate sound object and is recorded as a "play" call, so a one-shot
    // sound would not be counted here.
    int Clicks() const { return AudioCount("play", "ButtonClickSound"); }

    MenuOptions options;

    void BuildMenu(engine::World& w) {
        auto* menu = Make(w, "Menu")->AddComponent<KQ27_Main_Menu>();
        engine::SceneObject* canvas = Make(w, "Canvas");
        engine::SceneObject* main = Make(w, "MainMenuPanel", canvas);
        menu->MainMenuPanel = main;
        menu->Playbtn = Make(w, "Playbtn", main);
        menu->RateBtn = Make(w, "RateBtn", main);
        menu->Morebtn = Make(w, "Morebtn", main);
        menu->ExitBtn = Make(w, "ExitBtn", main);
        menu->PrivacyBtn = Make(w, "PrivacyBtn", main);
        // Panels and the loading screen start hidden, so a test that finds one active knows that
        // the menu opened it.
        menu->ExitPanel = Make(w, "ExitPanel", canvas, false);
        menu->Setting_Panel = Make(w, "Setting_Panel", canvas, false);
        menu->handimg = Make(w, "handimg", canvas);
        menu->PrivacySubPanel = Make(w, "PrivacySubPanel", canvas);
        menu->loading = Make(w, "Loading", canvas, false);

        engine::SceneObject* panel = Make(w, "LevelSelection", canvas, options.selectionShown);
        menu->LevelSelection = panel;
        auto* selection = panel->AddComponent<Kq27_Mission_Selection>();
        engine::SceneObject* levels = Make(w, "Levels", panel);
        engine::SceneObject* locks = Make(w, "Locks", panel);
        // Levels and locks are filled in step, so the same index means the same level in both
        // lists. The buttons keep their default state and the locks start visible.
        for (int i = 0; i < options.levels; ++i) {
            engine::SceneObject* level = Make(w, "Level" + std::to_string(i), levels);
            level->AddComponent<engine::Button>();
            selection->Levels.push_back(level);
            selection->LevelLocks.push_back(Make(w, "Lock" + std::to_string(i), locks));
        }
        // Missions and their containers also pair up by index. The missions start visible and the
        // containers hidden, as before a mission is chosen.
        for (int m = 0; m < options.missions; ++m) {
            selection->Missions.push_back(Make(w, "Mission" + std::to_string(m), panel));
            selection->LevelsContainer.push_back(
                Make(w, "Container" + std::to_string(m), panel, false));
        }
        selection->BackMissions = Make(w, "BackMissions", panel, false);
        selection->BackMain = Make(w, "BackMain", panel, false);

        // Without the option the sound object does not exist at all, which lets a test see how the
        // menu copes when it cannot find one.
        if (options.clickSound) {
            auto* sound = Make(w, "ButtonClickSound")->AddComponent<engine::AudioSource>();
            sound->clip.name = "click";
        }
    }
};

}  // namespace menus_test
