#include "game/menus/privacypolicy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void privacypolicy::OnPrivacyButtonClicked() {
    Show(true);
}

void privacypolicy::OnExitButtonClicked() {
    Show(false);
}

void privacypolicy::Show(bool shown) {
    if (scrollview)
        scrollview->SetActive(shown);
    if (crossbt)
        crossbt->SetActive(shown);
    if (privacyButton)
        privacyButton->SetActive(!shown);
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
