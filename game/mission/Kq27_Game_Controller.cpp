#include "game/mission/Kq27_Game_Controller.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/UtilsVeySdk.h"
#include "game/camera/camcontroller.h"
#include "game/mission/KQ27_Mission_Handler.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/mission/MissionKitHooks.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/mission/TimeController.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/SceneObjects.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/PlayerController.h"

Kq27_Game_Controller* Kq27_Game_Controller::instance = nullptr;

namespace {

constexpr int32_t kLevelsWithAllowance = 10;  // indices 0..9 get 60 + 10 x index seconds
constexpr int32_t kLastNextIndex = 9;         // Next wraps this and above back to 0
constexpr double kSuccessDelay = 1.5;
constexpr double kInstructionSeconds = 5;
constexpr float kLevel2Health = 1500;
constexpr float kLevel4Health = 4000;

// Gives null both for an empty reference and for an object without the component, so callers need
// one test for either case.
KQ27_Mission_Handler* MissionHandlerOn(const engine::ObjectRef& object) {
    return object ? object->GetComponent<KQ27_Mission_Handler>() : nullptr;
}

// The player-controller object of the scene: the character the player drives.
engine::SceneObject* PlayerControllerObject(engine::World& world) {
    PlayerController* controller = world.FindComponent<PlayerController>();
    return controller ? controller->Object() : nullptr;
}

// The first level's camera walk sits, disabled, on the object tagged "camcontrol".
void PrepareCameraWalk(engine::World& world, int32_t levelIndex) {
    engine::SceneObject* camControl = world.FindWithTag("camcontrol");
    auto* walk = camControl ? camControl->GetComponent<camcontroller>() : nullptr;
    if (!walk)
        return;
    // The index is stored before swichposition runs, and it is stored for every level; only index
    // 0 goes on to start the walk.
    walk->currentLevel = levelIndex;
    if (levelIndex == 0)
        walk->swichposition();
}

}  // namespace

void Kq27_Game_Controller::OnCreated() {
    instance = this;
    engine::DebugLog::Log("Test Levels");
    CurrentLevel = GlobalScripts::CurrLevelIndex;
    // Only a store changed from outside the game gives an index past the level tables.
    const auto levelCount = static_cast<int32_t>(Levels.size());
    // With 10 entries an index of 12 or -1 becomes 9. An empty Levels table is let through
    // unchanged, which is why later uses of CurrentLevel test the range again.
    if (levelCount > 0 && (CurrentLevel < 0 || CurrentLevel >= levelCount)) {
        engine::DebugLog::Log("Kq27_Game_Controller: level index " + std::to_string(CurrentLevel) +
                              " is outside Levels (" + std::to_string(levelCount) +
                              " entries); playing level " + std::to_string(levelCount - 1));
        CurrentLevel = levelCount - 1;
        // Written back so that health, unlocking and restart, which read the shared index, mean
        // the same level as the one switched on here.
        GlobalScripts::CurrLevelIndex = CurrentLevel;
    }
}

void Kq27_Game_Controller::Start() {
    // Play begins at normal speed whatever scale was in force before: OnTapNext, for one, requests
    // its scene with the scale at 0.
    GetWorld().SetTimeScale(1);
    SetActive(PlayButton, true);
    State = GameStates::None;
    // A missing reference or entry leaves the step undone.
    if (Desctxt && CurrentLevel >= 0 && CurrentLevel < static_cast<int32_t>(Descs.size())) {
        Desctxt->text = Descs[CurrentLevel];
    }
}

// Rewrites the counter each frame as killed/total, such as "3/12". The total stays 0 until
// StartTheGamePlay has read it from the objective handler.
void Kq27_Game_Controller::Update() {
    if (!enemy_Killed || !Pexari_ObjectiveHandler::instance)
        return;
    enemy_Killed->text = std::to_string(Pexari_ObjectiveHandler::instance->enemies_killedd) + "/" +
                         std::to_string(total_enemyinlevel);
}

void Kq27_Game_Controller::OnQuit() {
    engine::PrefStore::SetInt(PrefKeys::kInventoryStoredToLoad, 1);
}

// The pointer is cleared only while it still names this object. If another controller has been
// created in the meantime, its registration survives the end of this one.
void Kq27_Game_Controller::OnDestroyed() {
    if (instance == this)
        instance = nullptr;
}

// Called by LevelIntro when the fly-through ends. Index 0 finishes with the button hidden, every
// other index with it showing. The Start state is also what the autopilot waits for before it
// presses the button.
void Kq27_Game_Controller::StartPlay() {
    SetActive(PlayButton, true);
    if (GlobalScripts::CurrLevelIndex == 0)
        SetActive(PlayButton, false);
    State = GameStates::Start;
}

// Swaps the large banners for the small one, then prepares the level. StartTheGamePlay comes last,
// so the level object is active and the time allowance is set before missions are selected.
void Kq27_Game_Controller::StartGame() {
    AdPlacements::hideBanner2();
    AdPlacements::hideBigBanner();
    AdPlacements::showBanner();
    engine::DebugLog::Log("HBB On GAme Play");
    if (CurrentLevel >= 0 && CurrentLevel < static_cast<int32_t>(Levels.size())) {
        SetActive(Levels[CurrentLevel], true);
    }
    if (CurrentLevel == 3)
        SetActive(train, false);
    // Index 0 gets 60 seconds, index 3 gets 90 and index 9 gets 150. From index 10 on the clock
    // keeps the value it already has.
    if (CurrentLevel >= 0 && CurrentLevel < kLevelsWithAllowance) {
        if (auto* clock = GetComponent<TimeController>()) {
            clock->timeToCompleteLevel = static_cast<float>(60 + 10 * CurrentLevel);
        }
    }
    StartTheGamePlay();
}

// Reached from StartGame and from Inst_Readed, so it has to stand being run more than once in a
// visit: its steps set values outright and add nothing up.
void Kq27_Game_Controller::StartTheGamePlay() {
    if (engine::PrefStore::GetInt(PrefKeys::kInstruction) == 0) {
        SetActive(Instruction_Panel, true);
        // The sequence runs beside play: the lines below are carried out at once and do not wait
        // for the panel to go away.
        StartSequence(Insrt_OFF());
    }
    GetWorld().SetTimeScale(1);
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->ShowUI();
    if (auto* missions = MissionHandlerOn(Missionhandler))
        missions->selectlevel();
    State = GameStates::Start;
    if (Pexari_ObjectiveHandler::instance) {
        // Copied once for the counter in Update, after selectlevel has run; a later change to
        // Enemies does not reach the display.
        total_enemyinlevel = Pexari_ObjectiveHandler::instance->Enemies;
    }
    SetPlayerHealthForLevel(GlobalScripts::CurrLevelIndex);
    if (Pexari_ObjectiveHandler::instance)
        Pexari_ObjectiveHandler::instance->Player_RotY();
}

// Resumes after the wait to take the panel down. The key is written only then, and once it is 1
// StartTheGamePlay no longer shows the panel.
engine::TimedSequence Kq27_Game_Controller::Insrt_OFF() {
    co_await engine::WaitSeconds(kInstructionSeconds);
    SetActive(Instruction_Panel, false);
    engine::PrefStore::SetInt(PrefKeys::kInstruction, 1);
}

void Kq27_Game_Controller::Inst_Readed() {
    GetWorld().SetTimeScale(1);
    StartTheGamePlay();
    engine::PrefStore::SetInt(PrefKeys::kInstruction, 1);
}

void Kq27_Game_Controller::TutorialPlay() {
    SetActive(Tutorial, true);
}

// Brings play back after the CAdd object is closed. The touch controls enabled here are those held
// by the dialogs object, not this controller's own MobileControls reference.
void Kq27_Game_Controller::closeCAdds() {
    KQ27_Panels_Handler* dialogs = KQ27_Panels_Handler::instance;
    if (dialogs && dialogs->mobileControls)
        dialogs->mobileControls->SetEnabled(true);
    SetActive(GameControls, true);
    SetActive(CAdd, false);
    if (dialogs)
        SetActive(dialogs->PauseBtn, true);
    GetWorld().SetTimeScale(1);
}

// Stops the clock and sets the state before the dialog is asked for, so play halts even in a scene
// without a dialogs object.
void Kq27_Game_Controller::OnTapPause() {
    SetActive(GameControls, false);
    SetMobileControlsEnabled(false);
    GetWorld().SetTimeScale(0);
    State = GameStates::Paused;
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Dia_Paused();
}

void Kq27_Game_Controller::OnTapResume() {
    GetWorld().SetTimeScale(1);
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Dia_Resume();
    State = GameStates::Start;
}

void Kq27_Game_Controller::OnFailAfter(float time) {
    // The method is given by name, so renaming OnFail means changing this text and its entry in
    // Register as well.
    InvokeLater("OnFail", time);
}

void Kq27_Game_Controller::OnFail() {
    SetMobileControlsEnabled(false);
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Dia_Failed();
    engine::DebugLog::Log("Level Failed here Called in game manager");
    State = GameStates::Paused;
}

void Kq27_Game_Controller::OnSuccessAfter(bool noNext) {
    if (noNext) {
        // One win, one step: a second report of it must not lower the index again.
        if (!lastLevelWon)
            GlobalScripts::CurrLevelIndex -= 1;
        SetActive(ContinueBtn, false);
        lastLevelWon = true;
    }
    SetMobileControlsEnabled(false);
    if (KQ27_Panels_Handler::instance)
        SetActive(KQ27_Panels_Handler::instance->PauseBtn, false);
    InvokeLater("OnSuccess", kSuccessDelay);
}

void Kq27_Game_Controller::OnSuccessAfter() {
    SetMobileControlsEnabled(false);
    if (KQ27_Panels_Handler::instance)
        SetActive(KQ27_Panels_Handler::instance->PauseBtn, false);
    // The rate check only logs; the rate dialog opens through OnSuccessRate.
    if (GlobalScripts::CurrLevelIndex == 0 && engine::PrefStore::GetInt(PrefKeys::kRateSeen) < 2 &&
        engine::PrefStore::GetInt(PrefKeys::kRated) != 1) {
        engine::DebugLog::Log("rateShow");
    }
    InvokeLater("OnSuccess", kSuccessDelay);
}

void Kq27_Game_Controller::OnSuccess() {
    State = GameStates::Paused;
    if (!unlockApplied) {
        // Set whether or not the count goes up, so a second pass through OnSuccess in the same
        // visit cannot raise it. A reloaded scene has a new controller and starts with false
        // again.
        unlockApplied = true;
        const int32_t unlocked = engine::PrefStore::GetInt(PrefKeys::kUnlocked);
        // The count grows by one step at most. With 3 unlocked, index 3 raises it to 4, index 2
        // leaves it at 3, and index 7 also gives just 4.
        if (GlobalScripts::CurrLevelIndex >= unlocked) {
            engine::PrefStore::SetInt(PrefKeys::kUnlocked, unlocked + 1);
        }
    }
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Dia_Success();
}

// The rate dialog is answered through OnRated or OnLater; both close it and lead back to the
// success dialog.
void Kq27_Game_Controller::OnSuccessRate() {
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Dia_Rate();
}

void Kq27_Game_Controller::OnRated() {
    // Has to be set before Dia_Success is called below, because the flag is what keeps that
    // reopening free of an ad.
    KQ27_Panels_Handler::rateUsFlag = true;
    if (KQ27_Panels_Handler::instance) {
        SetActive(KQ27_Panels_Handler::instance->RateUsPanel, false);
    }
    // A stored 1 ends the rate check in OnSuccessAfter for good, whatever the seen count is.
    engine::PrefStore::SetInt(PrefKeys::kRated, 1);
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Dia_Success();
    // The identifier is appended as stored: the link opener hands it over as one argument
    // and only to the store's own scheme.
    engine::Application::OpenURL(VeyAdSdk::UtilsVeySdk::StorePageLink(
        engine::PrefStore::GetString(PrefKeys::kBundleIdentifier)));
}

void Kq27_Game_Controller::OnLater() {
    if (KQ27_Panels_Handler::instance) {
        SetActive(KQ27_Panels_Handler::instance->RateUsPanel, false);
    }
    // Goes through OnSuccess a second time to show the success dialog again; unlockApplied keeps
    // the unlocked count from rising twice for one win.
    OnSuccess();
    // Counts the postponements. At 2 the rate check in OnSuccessAfter no longer passes.
    engine::PrefStore::SetInt(PrefKeys::kRateSeen,
                              engine::PrefStore::GetInt(PrefKeys::kRateSeen) + 1);
}

// Replays the same level: the shared index is not touched and is read again when the reloaded
// scene creates its controller.
void Kq27_Game_Controller::OnTapRestart() {
    GetWorld().SetTimeScale(1);
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Btn_Restart();
    ReloadActiveScene();
}

// In the first level a failure at progress 1 or 2 puts the player back in place; any other
// combination, such as level 0 at progress 0 or 3, reloads the scene.
void Kq27_Game_Controller::RestartOnFail() {
    const Pexari_ObjectiveHandler* objectives = Pexari_ObjectiveHandler::instance;
    // Without an objective handler both values are -1, which matches neither case below and so
    // leads to the reload.
    const int32_t level = objectives ? objectives->currentLevel : -1;
    const int32_t progress = objectives ? objectives->Progress : -1;
    if (level == 0 && progress == 1) {
        engine::DebugLog::Log("here");
        RespawnInPlace();
        return;
    }
    if (level == 0 && progress == 2) {
        RespawnInPlace();
        return;
    }
    GetWorld().SetTimeScale(1);
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Btn_Restart();
    ReloadActiveScene();
}

// Carries on in the running scene: no scene is requested, so the level is not built anew. The
// dialogs are dealt with first, then the character, and time runs again only after the respawn
// call.
void Kq27_Game_Controller::RespawnInPlace() {
    KQ27_Panels_Handler* dialogs = KQ27_Panels_Handler::instance;
    if (dialogs)
        dialogs->Btn_Restart();
    SetMobileControlsEnabled(false);
    if (dialogs)
        dialogs->Dia_Restart_Custom();
    if (engine::SceneObject* playerObject = PlayerControllerObject(GetWorld())) {
        if (auto* motor = playerObject->GetComponent<CharacterMotor>())
            motor->ReSpawn();
    }
    GetWorld().SetTimeScale(1);
    State = GameStates::Start;
}

// A win leaves the index one past the level won, so replaying level 4 means going from 5 back to
// 4.
void Kq27_Game_Controller::OnTapRestartAfterSuccess() {
    // After the last level OnSuccessAfter(true) already took 1 off, so the index is the
    // won level's again: replay it as it stands.
    if (!lastLevelWon)
        GlobalScripts::CurrLevelIndex -= 1;
    // Stored after the correction above, so the saved mission and the shared index name the same
    // level.
    engine::PrefStore::SetInt(PrefKeys::kCurrentMission, GlobalScripts::CurrLevelIndex);
    GetWorld().SetTimeScale(1);
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Btn_Restart();
    ReloadActiveScene();
}

void Kq27_Game_Controller::OnTapMain() {
    if (KQ27_Panels_Handler::instance)
        KQ27_Panels_Handler::instance->Btn_Main();
    GetWorld().RequestScene(std::string(SceneNames::kMainMenu));
    GetWorld().SetTimeScale(1);
}

void Kq27_Game_Controller::OnTapNext() {
    AdPlacements::hideBigBanner();
    AdPlacements::showBanner();
    engine::DebugLog::Log("HB Bnext");
    engine::DebugLog::Log("next_0");
    // The index is wrapped here, not advanced: 8 stays 8. This comes before the health and camera
    // steps because both read the new value.
    if (GlobalScripts::CurrLevelIndex >= kLastNextIndex)
        GlobalScripts::CurrLevelIndex = 0;
    SetPlayerHealthForLevel(GlobalScripts::CurrLevelIndex);
    // Holds the world still while the next mission is prepared; Start puts the scale back to 1 on
    // the next visit.
    GetWorld().SetTimeScale(0);
    engine::DebugLog::Log("next_1");
    if (KQ27_Panels_Handler::instance) {
        SetActive(KQ27_Panels_Handler::instance->successPanel, false);
    }
    if (engine::SceneObject* playerObject = PlayerControllerObject(GetWorld())) {
        MissionKitHooks::RefillHealth(*playerObject);
    }
    if (auto* missions = MissionHandlerOn(Missionhandler)) {
        missions->selectlevel();
        missions->selectlevelIntro();
        missions->selectlevelstart();
    }
    engine::DebugLog::Log("next_2");
    PrepareCameraWalk(GetWorld(), GlobalScripts::CurrLevelIndex);
    // The way to the next level leads through the main menu scene, with the choice carried in the
    // shared index.
    GetWorld().RequestScene(std::string(SceneNames::kMainMenu));
}

// Requests the scene under its current name. Members of this controller begin afresh after it;
// statics such as the shared index keep their values.
void Kq27_Game_Controller::ReloadActiveScene() {
    GetWorld().RequestScene(GetWorld().ActiveSceneName());
}

void Kq27_Game_Controller::SetMobileControlsEnabled(bool enabled) {
    if (MobileControls)
        MobileControls->SetEnabled(enabled);
}

// Takes the zero-based index, not a level number shown to the player. Only 2 and 4 have a value of
// their own; other indices return early and leave the character's health alone.
void Kq27_Game_Controller::SetPlayerHealthForLevel(int32_t levelIndex) {
    float health = 0;
    if (levelIndex == 2) {
        health = kLevel2Health;
    } else if (levelIndex == 4) {
        health = kLevel4Health;
    } else {
        return;
    }
    if (player)
        MissionKitHooks::SetHealth(*player, health);
    engine::DebugLog::Log(levelIndex == 2 ? "health = 1500" : "health = 4000");
}

void Kq27_Game_Controller::Register() {
    using C = Kq27_Game_Controller;
    // These names are how methods are reached by text: InvokeLater uses "OnSuccess" and "OnFail",
    // and the autopilot looks for buttons bound to names such as "OnTapNext". OnSuccessAfter is
    // registered twice, and the casts pick the overload. Insrt_OFF is wrapped because its sequence
    // has to be handed to StartSequence to run.
    engine::TypeRegistry::Register<C>("Kq27_Game_Controller")
        .Field("State", &C::State)
        .Field("PlayButton", &C::PlayButton)
        .Field("Instruction_Panel", &C::Instruction_Panel)
        .Field("CAdd", &C::CAdd)
        .Field("Missionhandler", &C::Missionhandler)
        .Field("GameControls", &C::GameControls)
        .Field("player", &C::player)
        .Field("MobileControls", &C::MobileControls)
        .Field("enemy_Killed", &C::enemy_Killed)
        .Field("Desctxt", &C::Desctxt)
        .Field("Descs", &C::Descs)
        .Field("Tutorial", &C::Tutorial)
        .Field("Levels", &C::Levels)
        .Field("train", &C::train)
        .Field("ContinueBtn", &C::ContinueBtn)
        .Handler("StartPlay", &C::StartPlay)
        .Handler("StartGame", &C::StartGame)
        .Handler("StartTheGamePlay", &C::StartTheGamePlay)
        .Handler("Inst_Readed", &C::Inst_Readed)
        .Handler("TutorialPlay", &C::TutorialPlay)
        .Handler("closeCAdds", &C::closeCAdds)
        .Handler("OnTapPause", &C::OnTapPause)
        .Handler("OnTapResume", &C::OnTapResume)
        .Handler("OnFailAfter", &C::OnFailAfter)
        .Handler("OnFail", &C::OnFail)
        .Handler("OnSuccessAfter", static_cast<void (C::*)()>(&C::OnSuccessAfter))
        .Handler("OnSuccessAfter", static_cast<void (C::*)(bool)>(&C::OnSuccessAfter))
        .Handler("OnSuccess", &C::OnSuccess)
        .Handler("OnSuccessRate", &C::OnSuccessRate)
        .Handler("OnRated", &C::OnRated)
        .Handler("OnLater", &C::OnLater)
        .Handler("OnTapRestart", &C::OnTapRestart)
        .Handler("RestartOnFail", &C::RestartOnFail)
        .Handler("OnTapRestartAfterSuccess", &C::OnTapRestartAfterSuccess)
        .Handler("OnTapMain", &C::OnTapMain)
        .Handler("OnTapNext", &C::OnTapNext)
        .Handler("Insrt_OFF",
                 std::function<void(C&)>([](C& c) { c.StartSequence(c.Insrt_OFF()); }));
    engine::TypeRegistry::RegisterReset("Kq27_Game_Controller", &ResetForTests);
}

void Kq27_Game_Controller::ResetForTests() {
    instance = nullptr;
}
