/*
 * Handles a menu's buttons by swapping its objects against an exit dialog or by asking the world
 * for the scene after the active one. Continue goes through Play, so both make the same sound and
 * the same scene request. Exit and ButtonNo are opposites built on the same show/hide helper, and
 * ButtonYes ends the application.
 */
#include "game/menus/GCMainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/ui/Text.h"
#include "game/state/SceneObjects.h"

// These belong to the class, so their values outlive a single menu object and carry over when the
// scene is loaded again.
bool GCMainMenu::ads = false;
bool GCMainMenu::mainmenufirst = true;
bool GCMainMenu::adsalternative = true;

void GCMainMenu::Start() {
    Exitadd = false;
}

void GCMainMenu::Click() {
    // Without an audio source on the menu's own object the click is silent, and the calling
    // handler carries on.
    if (auto* source = GetComponent<engine::AudioSource>())
        source->PlayOneShot(buttonSound);
}

// Exit passes false and ButtonNo passes true, so one shared list ensures that No brings back just
// what Exit hid.
void GCMainMenu::ShowMenuButtons(bool shown) {
    SetActive(play, shown);
    SetActive(feedback, shown);
    SetActive(exitbt, shown);
    SetActive(playerobj1, shown);
}

void GCMainMenu::Play() {
    Click();
    mainmenufirst = false;
    // The build list puts the scene this menu leads to right after the menu's own.
    GetWorld().RequestScene(GetWorld().ActiveSceneIndex() + 1);
}

void GCMainMenu::Continue() {
    Play();
}

void GCMainMenu::FeedBack() {}

void GCMainMenu::Exit() {
    Click();
    SetActive(dialogexit, true);
    ShowMenuButtons(false);
}

void GCMainMenu::ButtonYes() {
    Click();
    engine::Application::Quit();
}

void GCMainMenu::ButtonNo() {
    Click();
    SetActive(dialogexit, false);
    ShowMenuButtons(true);
}

void GCMainMenu::Register() {
    using C = GCMainMenu;
    engine::TypeRegistry::Register<C>("GCMainMenu")
        .Field("dialogexit", &C::dialogexit)
        .Field("play", &C::play)
        .Field("ContinueBtn", &C::ContinueBtn)
        .Field("feedback", &C::feedback)
        .Field("exitbt", &C::exitbt)
        .Field("playerobj1", &C::playerobj1)
        .Field("buttonSound", &C::buttonSound)
        .Field("gamename", &C::gamename)
        .Handler("Play", &C::Play)
        .Handler("Continue", &C::Continue)
        .Handler("FeedBack", &C::FeedBack)
        .Handler("Exit", &C::Exit)
        .Handler("ButtonYes", &C::ButtonYes)
        .Handler("ButtonNo", &C::ButtonNo);
    engine::TypeRegistry::RegisterStatic("GCMainMenu.ads", &ads);
    engine::TypeRegistry::RegisterStatic("GCMainMenu.mainmenufirst", &mainmenufirst);
    engine::TypeRegistry::RegisterStatic("GCMainMenu.adsalternative", &adsalternative);
    engine::TypeRegistry::RegisterReset("GCMainMenu", &ResetForTests);
}

// The values must stay equal to the initialisers at the top of the file.
void GCMainMenu::ResetForTests() {
    ads = false;
    mainmenufirst = true;
    adsalternative = true;
}
