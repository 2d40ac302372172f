#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"
#include "game/state/GameStates.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

/// Runs a visit to "Game_Play": starts play after the intro, turns the reported
/// outcome into the result dialogs, raises "Unlocked", and carries out the
/// buttons of the pause, result and rate dialogs. Sits on the object tagged "UI"
/// together with the level's TimeController.
class Kq27_Game_Controller : public engine::Behaviour {
  public:
    /// The controller of the loaded scene; callers do not test it for presence.
    static Kq27_Game_Controller* instance;

    GameStates State = GameStates::None;

    engine::ObjectRef PlayButton;
    engine::ObjectRef Instruction_Panel;
    engine::ObjectRef CAdd;
    engine::ObjectRef Missionhandler;  // carries KQ27_Mission_Handler
    engine::ObjectRef GameControls;
    engine::ObjectRef player;  // the player's character (its Selvari_CharacterHealth)
    engine::Ref<engine::Canvas> MobileControls;
    engine::Ref<engine::Text> enemy_Killed;
    engine::Ref<engine::Text> Desctxt;
    std::vector<std::string> Descs;
    engine::ObjectRef Tutorial;
    std::vector<engine::ObjectRef> Levels;
    engine::ObjectRef train;
    engine::ObjectRef ContinueBtn;

    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnQuit() override;
    void OnDestroyed() override;

    // Start of play.
    void StartPlay();
    void StartGame();
    void StartTheGamePlay();
    void Inst_Readed();
    void TutorialPlay();
    void closeCAdds();

    // Pause.
    void OnTapPause();
    void OnTapResume();

    // Outcomes.
    void OnFailAfter(float time);
    void OnFail();
    void OnSuccessAfter(bool noNext);
    void OnSuccessAfter();
    void OnSuccess();

    // Rate dialog.
    void OnSuccessRate();
    void OnRated();
    void OnLater();

    // Result dialog buttons.
    void OnTapRestart();
    void RestartOnFail();
    void OnTapRestartAfterSuccess();
    void OnTapMain();
    void OnTapNext();

    static void Register();
    static void ResetForTests();

  private:
    engine::TimedSequence Insrt_OFF();
    void RespawnInPlace();
    void ReloadActiveScene();
    void SetMobileControlsEnabled(bool enabled);
    void SetPlayerHealthForLevel(int32_t levelIndex);

    int32_t CurrentLevel = 0;
    int32_t total_enemyinlevel = 0;
    // A win unlocks once, even when the rate dialog runs OnSuccess again.
    bool unlockApplied = false;
    // OnSuccessAfter(true) already took 1 off CurrLevelIndex; restart must not again.
    bool lastLevelWon = false;
};
