/*
 * Toggles a privacy text between open and closed; both click handlers go through Show, which keeps
 * the three objects in step.
 */
#include "game/menus/privacypolicy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/state/SceneObjects.h"

void privacypolicy::OnPrivacyButtonClicked() {
    Show(true);
}

void privacypolicy::OnExitButtonClicked() {
    Show(false);
}

// The opening button gets the inverted value: shown = true turns the text and its cross on and the
// button off.
void privacypolicy::Show(bool shown) {
    SetActive(scrollview, shown);
    SetActive(crossbt, shown);
    SetActive(privacyButton, !shown);
}

void privacypolicy::Register() {
    using C = privacypolicy;
    engine::TypeRegistry::Register<C>("privacypolicy")
        .Field("scrollview", &C::scrollview)
        .Field("crossbt", &C::crossbt)
        .Field("privacyButton", &C::privacyButton)
        .Handler("OnPrivacyButtonClicked", &C::OnPrivacyButtonClicked)
        .Handler("OnExitButtonClicked", &C::OnExitButtonClicked);
}
