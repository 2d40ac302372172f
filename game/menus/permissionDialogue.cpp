/*
 * Asks for advertising consent and hands over to the next scene. Two preference keys carry the
 * state: one holds the answer, the other the fact that an answer was given. consent writes both,
 * and a dialog created later finds the second key at 1 and requests the scene at once.
 */
#include "game/menus/permissionDialogue.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/ui/Text.h"
#include "game/state/PrefKeys.h"

permissionDialogue* permissionDialogue::instance = nullptr;

// The defaults come from build settings and key constants. alreadyAsked is not registered as a
// field, so unlike the other two it cannot be set by name through the registry.
permissionDialogue::permissionDialogue()
    : privacyURL(engine::Settings::GetString(engine::Settings::kConsentPageUrl)),
      playerprefs(PrefKeys::kResultGdpr),
      alreadyAsked(PrefKeys::kFirstTime) {}

void permissionDialogue::OnCreated() {
    instance = this;
    if (engine::PrefStore::GetInt(alreadyAsked) == 1)
        GetWorld().RequestScene(sceneName);
}

void permissionDialogue::OnDestroyed() {
    // A newer dialog may have taken over the pointer before this one goes; its entry must survive.
    if (instance == this)
        instance = nullptr;
}

// Declining stores 0 but still sets the answered flag to 1, so either choice ends the asking.
// Unset UI references are skipped and do not stop the answer from being saved.
void permissionDialogue::consent(bool val) {
    engine::PrefStore::SetInt(playerprefs, val ? 1 : 0);
    if (privacyText)
        privacyText->text = val ? consentMessageAccepted : consentMessageDisagreed;
    if (closeButton)
        closeButton->SetActive(true);
    if (consentButtonsPanel)
        consentButtonsPanel->SetActive(false);
    engine::PrefStore::SetInt(alreadyAsked, 1);
    // The answer must survive a crash or a kill before the platform's own write-out.
    engine::PrefStore::Flush();
}

void permissionDialogue::openUrl() {
    engine::Application::OpenURL(privacyURL);
}

void permissionDialogue::loadLevel() {
    GetWorld().RequestScene(sceneName);
}

// The answered flag stays as it was, so quitting before answering brings the dialog back on the
// next start.
void permissionDialogue::cancel() {
    engine::Application::Quit();
}

void permissionDialogue::Register() {
    using C = permissionDialogue;
    engine::TypeRegistry::Register<C>("permissionDialogue")
        .Field("privacyURL", &C::privacyURL)
        .Field("sceneName", &C::sceneName)
        .Field("playerprefs", &C::playerprefs)
        .Field("privacyText", &C::privacyText)
        .Field("consentMessageAccepted", &C::consentMessageAccepted)
        .Field("consentMessageDisagreed", &C::consentMessageDisagreed)
        .Field("closeButton", &C::closeButton)
        .Field("consentButtonsPanel", &C::consentButtonsPanel)
        .Handler("consent", &C::consent)
        .Handler("openUrl", &C::openUrl)
        .Handler("loadLevel", &C::loadLevel)
        .Handler("cancel", &C::cancel);
    engine::TypeRegistry::RegisterReset("permissionDialogue", &ResetForTests);
}

void permissionDialogue::ResetForTests() {
    instance = nullptr;
}
