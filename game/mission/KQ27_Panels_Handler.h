#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

/// The five dialogs of the gameplay scene (success, failure, pause, time-up,
/// rate) and the in-play controls they hide and show again. Opening a dialog
/// stops play and shows the end-of-play advertising; the success dialog also
/// records the player's progress. Sits on the object tagged "MainCamera".
class KQ27_Panels_Handler : public engine::Behaviour {
  public:
    /// The dialogs of the loaded scene; callers do not test it for presence.
    static KQ27_Panels_Handler* instance;
    /// Set by the rate handler before it reopens the success dialog: no ad then.
    static bool rateUsFlag;

    engine::ObjectRef successPanel;
    engine::ObjectRef failedPanel;
    engine::ObjectRef pausedPanel;
    engine::ObjectRef TimeUpPanel;
    engine::ObjectRef RateUsPanel;
    engine::ObjectRef PauseBtn;
    engine::ObjectRef GameControls;              // may be absent
    engine::Ref<engine::Canvas> mobileControls;  // may be absent
    engine::ObjectRef outerr;                    // "Outer", found when buttons are delayed
    engine::AudioClip lvlComplete;
    engine::AudioClip lvlFail;
    engine::AudioClip buttonSound;

    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

    void ClearUI();
    void ShowUI();
    void ShowAdd();

    void Dia_Success();
    void Dia_Failed();
    void Dia_Paused();
    void Dia_TimesUp();
    void Dia_Rate();
    void Dia_Resume();
    void Dia_Restart_Custom();

    void Btn_Main();
    void Btn_Restart();
    void Btn_Next();
    void Btn_Resume();

    static void Register();
    static void ResetForTests();

  private:
    void RecordProgress();
    void DelayedButtons();
    void PlayOneShot(const engine::AudioClip& clip);
    void SetMobileControlsEnabled(bool enabled);

    bool diaCalled = false;
    // The rate dialog reopens the success dialog; the win is recorded once.
    bool progressRecorded = false;
};
