/*
 * Drives the main menu's handlers directly and checks what a player would notice: clicks, visible
 * buttons, the next scene and quitting. Each test loads a menu under a scene name it chooses,
 * since that scene's place in the build list decides where Play and Continue lead. The trace is
 * emptied after loading, so what it records comes from the handlers called later.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Application.h"
#include "game/menus/GCMainMenu.h"
#include "tests/game/menus/MenuTestWorld.h"

namespace menus_test {
namespace {

using Strings = std::vector<std::string>;

class GCMainMenuTest : public MenuWorld {
  protected:
    void LoadMenu(const std::string& scene) {
        Load(scene, [](engine::World& w) {
            engine::SceneObject* root = Make(w, "Menu");
            auto* menu = root->AddComponent<GCMainMenu>();
            root->AddComponent<engine::AudioSource>();
            menu->buttonSound.name = "click";
            // The exit dialog is the one part that starts hidden. The others start visible, so a
            // hidden button later on is the work of a handler.
            menu->dialogexit = Make(w, "dialogexit", root, false);
            menu->play = Make(w, "play", root);
            menu->ContinueBtn = Make(w, "ContinueBtn", root);
            menu->feedback = Make(w, "feedback", root);
            menu->exitbt = Make(w, "exitbt", root);
            menu->playerobj1 = Make(w, "playerobj1", root);
        });
        engine::Trace::Clear();
    }
    GCMainMenu& Menu() { return *Obj("Menu")->GetComponent<GCMainMenu>(); }
    static int Clicks() { return AudioCount("one_shot", "Menu"); }
};

TEST_F(GCMainMenuTest, PlayAndContinueGoToTheNextSceneOfTheBuildList) {
    struct Case {
        const char* from;
        std::function<void(GCMainMenu&)> press;
        const char* to;
    };
    const Case cases[] = {
        {"Main_Menu", [](GCMainMenu& m) { m.Play(); }, "Title"},
        {"Title", [](GCMainMenu& m) { m.Continue(); }, "Game_Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Raised again in each round, so the check for false cannot pass on a value left over from
        // the round before.
        GCMainMenu::mainmenufirst = true;
        LoadMenu(c.from);
        c.press(Menu());
        EXPECT_EQ(Clicks(), 1);
        EXPECT_FALSE(GCMainMenu::mainmenufirst);
        // Scene changes are checked after a further frame, while the click and the flag are
        // checked right after the press.
        Frames(1);
        EXPECT_EQ(ScenesLoaded(), Strings{c.to});
        EXPECT_EQ(AdCalls(), Strings{});
    }
}

// Asking to exit swaps four objects for the dialog and No swaps them back. The continue button is
// not part of the swap and stays visible.
TEST_F(GCMainMenuTest, ExitAsksNoGoesBackYesQuits) {
    const char* buttons[] = {"Menu/play", "Menu/feedback", "Menu/exitbt", "Menu/playerobj1"};
    LoadMenu("Main_Menu");
    Menu().Exit();
    EXPECT_TRUE(Active("Menu/dialogexit"));
    for (const char* path : buttons) EXPECT_FALSE(Active(path)) << path;
    EXPECT_TRUE(Active("Menu/ContinueBtn"));

    Menu().ButtonNo();
    EXPECT_FALSE(Active("Menu/dialogexit"));
    for (const char* path : buttons) EXPECT_TRUE(Active(path)) << path;
    EXPECT_EQ(Clicks(), 2);
    EXPECT_FALSE(engine::Application::QuitRequested());

    Menu().FeedBack();
    // Still 2, one for Exit and one for No: the feedback button makes no click.
    EXPECT_EQ(Clicks(), 2);

    engine::Trace::Clear();
    Menu().ButtonYes();
    // The order matters as well as the content: the click is recorded before the quit request.
    // Clearing the trace first leaves just these two entries.
    EXPECT_EQ(Kinds(), (Strings{"audio", "quit"}));
    EXPECT_TRUE(engine::Application::QuitRequested());
}

}  // namespace
}  // namespace menus_test
