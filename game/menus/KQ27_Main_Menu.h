#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"

namespace engine {
class Button;
}

/// The main menu of "Main_Menu": switches its panels, plays the click sound, opens the store,
/// other-games and privacy pages, asks before quitting, and is the only way from the menus into
/// "Game_Play". Sits on a root object outside every panel it switches.
class KQ27_Main_Menu : public engine::Behaviour {
  public:
    /// Empty until a menu starts; nothing reads it (the rate handler reads the store).
    static std::string BundleIdentifier;
    /// The menu of the loaded scene; the level-selection screen hands its choice to OnOK here.
    static KQ27_Main_Menu* instance;
    static bool adsalternative;

    engine::ObjectRef loading;
    engine::ObjectRef ExitPanel;
    engine::ObjectRef MainMenuPanel;
    engine::ObjectRef LevelSelection;
    engine::ObjectRef Setting_Panel;
    engine::ObjectRef handimg;
    engine::ObjectRef PrivacySubPanel;
    engine::Ref<engine::Button> ContinueBtn;
    engine::ObjectRef Playbtn;
    engine::ObjectRef RateBtn;
    engine::ObjectRef Morebtn;
    engine::ObjectRef ExitBtn;
    engine::ObjectRef PrivacyBtn;

    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

    void OnPlayButtonClicked();
    void OnBackToMain();
    void OnSetting();
    void OffSetting();
    void ChangePlayer();
    void OnOkay();
    void OnClickCross();
    void OnExit();
    void OnClickNo();
    void OnClickYes();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void OnClickPrivacy();
    void OnClickContinue();
    void OnClickNewGame();
    void OnReset();
    /// The mission launch: the level is already in GlobalScripts::CurrLevelIndex.
    void OnOK();
    void Mode(std::string mode);
    void PlayClickS();
    void MissionS();
    void GameModeS();
    void PlayerModeS();
    void startScene();

    static void Register();
    static void ResetForTests();

  private:
    void LoadTheScene();
    engine::TimedSequence GamePlay_Scene();
    void PlayClickSound();

    [[maybe_unused]] bool yesLoadLevel = false;
    // The scene must hold the click-sound object; say so once per menu, not at every click.
    bool clickSoundMissingReported = false;
};
