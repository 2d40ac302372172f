#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

/// The consent dialog: asked once per installation, it stores whether the player accepts
/// personalised advertising, shows a short answer text, then continues to `sceneName`.
class permissionDialogue : public engine::Behaviour {
  public:
    /// The dialog of the loaded scene, if any.
    static permissionDialogue* instance;

    /// The privacy page; the build setting "consent_page_url" unless the scene sets it.
    std::string privacyURL;
    std::string sceneName = "init";
    /// The key the answer is stored under (1 accepted, 0 declined): "result_gdpr".
    std::string playerprefs;
    engine::Ref<engine::Text> privacyText;
    std::string consentMessageAccepted = "Great. We hope you enjoyyour personalized ad experience.";
    std::string consentMessageDisagreed =
        "Ad Networks won't collect your data through this app for personalized advertising. If "
        "you consent yo Ad Networks personalizing your advertising experience in a different "
        "app, we will still collect your data through that app.";
    engine::ObjectRef closeButton;
    engine::ObjectRef consentButtonsPanel;

    permissionDialogue();

    /// Already answered in an earlier run: straight on to `sceneName`.
    void OnCreated() override;
    void OnDestroyed() override;

    /// Stores the answer, shows its text and the continue control, hides the answer controls
    /// and writes the store out at once.
    void consent(bool val);
    void openUrl();
    void loadLevel();
    /// Quits without storing anything.
    void cancel();

    static void Register();
    static void ResetForTests();

  private:
    /// The key that records that the dialog was answered: "firstTime".
    std::string alreadyAsked;
};
