#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

/// The simpler menu: play and continue go to the next scene of the build list, exit asks
/// first. Shows no ads and reads no preference.
class GCMainMenu : public engine::Behaviour {
  public:
    static bool ads;
    static bool mainmenufirst;
    static bool adsalternative;

    engine::ObjectRef dialogexit;
    engine::ObjectRef play;
    engine::ObjectRef ContinueBtn;
    engine::ObjectRef feedback;
    engine::ObjectRef exitbt;
    engine::ObjectRef playerobj1;
    engine::AudioClip buttonSound;
    engine::Ref<engine::Text> gamename;

    void Start() override;

    void Play();
    void Continue();
    void FeedBack();
    void Exit();
    void ButtonYes();
    void ButtonNo();

    static void Register();
    static void ResetForTests();

  private:
    void Click();
    void ShowMenuButtons(bool shown);

    bool Exitadd = false;
};
