/*
 * Opens and closes the in-game dialogs and keeps everything around them in step: the play
 * controls, the banners, the sounds, the time scale and the saved progress. The Dia_ methods that
 * end or pause play hide the controls, show ads and set the time scale to 0; the resume, next and
 * restart methods bring the controls and the normal banner back. diaCalled limits the failure
 * dialog to one opening per attempt, progressRecorded limits the saving of a win to one, and the
 * static rateUsFlag makes the success dialog skip its ads once.
 */
#include "game/mission/KQ27_Panels_Handler.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdPlacements.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/SceneObjects.h"

KQ27_Panels_Handler* KQ27_Panels_Handler::instance = nullptr;
bool KQ27_Panels_Handler::rateUsFlag = false;

namespace {

constexpr std::string_view kMainCameraTag = "MainCamera";
constexpr std::string_view kOuterName = "Outer";

// Null both when no object carries the tag and when the camera has no audio source, so callers
// need a single check. The lookup is done afresh on each call and no pointer is kept.
engine::AudioSource* MainCameraAudio(const engine::World& world) {
    engine::SceneObject* camera = world.FindWithTag(kMainCameraTag);
    return camera ? camera->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

void KQ27_Panels_Handler::OnCreated() {
    instance = this;
}

void KQ27_Panels_Handler::Start() {
    // rateUsFlag is static and would otherwise carry over from the previous scene, suppressing the
    // ads of the first win here.
    diaCalled = false;
    rateUsFlag = false;
    engine::DebugLog::Log("HB On game Play");
}

void KQ27_Panels_Handler::OnDestroyed() {
    // Another handler may already have registered itself; only the own entry is cleared.
    if (instance == this)
        instance = nullptr;
}

// The counterpart of ShowUI: both touch the same three things, so a control added to one belongs
// in the other as well.
void KQ27_Panels_Handler::ClearUI() {
    SetMobileControlsEnabled(false);
    SetActive(PauseBtn, false);
    SetActive(GameControls, false);
}

void KQ27_Panels_Handler::ShowUI() {
    SetMobileControlsEnabled(true);
    SetActive(PauseBtn, true);
    SetActive(GameControls, true);
}

// Swaps the normal banner for the second and the big one and asks for the interstitial. Dia_Resume
// and Btn_Resume undo the banner part by hiding those two and showing the normal banner again.
void KQ27_Panels_Handler::ShowAdd() {
    AdPlacements::showBanner2();
    AdPlacements::showAd(AdPlacements::Id(AdPlacements::_interstitialOnGpEndId));
    AdPlacements::hideBanner();
    AdPlacements::showBigBanner();
    engine::DebugLog::Log("SB SPFT");
}

void KQ27_Panels_Handler::Dia_Success() {
    ClearUI();
    PlayOneShot(lvlComplete);
    SetActive(successPanel, true);
    // From here on CurrLevelIndex already names the next level, although the dialog is about the
    // one just won. Code that runs later and needs the finished level must take that into account.
    RecordProgress();
    SetActive(PauseBtn, false);
    // The flag is used up by one opening: set to true, it makes this call skip the ads and clears
    // itself, so the next opening shows them again.
    if (rateUsFlag) {
        rateUsFlag = false;
    } else {
        ShowAdd();
    }
    GetWorld().SetTimeScale(0);
    DelayedButtons();
    engine::DebugLog::Log("Mission Successs");
}

void KQ27_Panels_Handler::RecordProgress() {
    // The rate dialog opens this dialog again for the same win.
    if (progressRecorded)
        return;
    // Set before anything is counted, so a second opening of the dialog changes nothing. Winning
    // level 2 raises the index to 3 and stores 3 as the current mission; a repeated call leaves
    // both at 3.
    progressRecorded = true;
    GlobalScripts::CurrLevelIndex += 1;
    engine::PrefStore::SetInt(PrefKeys::kCurrentMission, GlobalScripts::CurrLevelIndex);
    if (engine::PrefStore::GetInt(PrefKeys::kTank1) >= GlobalScripts::CurrLevelIndex) {
        engine::PrefStore::SetInt(PrefKeys::kTank1, GlobalScripts::CurrLevelIndex + 1);
    }
}

// Only the part under diaCalled is limited to one run. Stopping the music and calling
// DelayedButtons happen on every report, which does no harm when repeated. Start and
// Dia_Restart_Custom clear the flag for a new attempt.
void KQ27_Panels_Handler::Dia_Failed() {
    engine::DebugLog::Log("Failed Callded game_Dialog");
    if (engine::AudioSource* music = MainCameraAudio(GetWorld()))
        music->Stop();
    // Several reporters may fail the same mission; the dialog opens once.
    if (!diaCalled) {
        diaCalled = true;
        PlayOneShot(lvlFail);
        SetActive(GameControls, false);
        ClearUI();
        SetActive(failedPanel, true);
        ShowAdd();
        SetActive(PauseBtn, false);
        GetWorld().SetTimeScale(0);
    }
    DelayedButtons();
    engine::DebugLog::Log("Mission Faillll");
}

void KQ27_Panels_Handler::Dia_Paused() {
    PlayOneShot(buttonSound);
    // A time scale of 0 halts game time, so anything that has to move while the dialog is open
    // cannot depend on it.
    GetWorld().SetTimeScale(0);
    SetActive(GameControls, false);
    SetActive(pausedPanel, true);
    ClearUI();
    ShowAdd();
    engine::DebugLog::Log("Mission Pauseee");
    DelayedButtons();
}

void KQ27_Panels_Handler::Dia_TimesUp() {
    engine::PrefStore::SetInt(PrefKeys::kInventoryStoredToLoad, 0);
    // Ends the sequences still running on this behaviour, so that none of them carries on behind
    // the time-up dialog.
    StopAllSequences();
    GetWorld().SetTimeScale(0);
    SetActive(GameControls, false);
    SetActive(PauseBtn, false);
    ClearUI();
    ShowAdd();
    SetActive(TimeUpPanel, true);
    engine::DebugLog::Log("Mission TimeUPPP");
}

// Lays the rate panel on top without touching the time scale, the controls or the ads; those stay
// as the calling dialog left them.
void KQ27_Panels_Handler::Dia_Rate() {
    SetActive(RateUsPanel, true);
}

void KQ27_Panels_Handler::Dia_Resume() {
    PlayOneShot(buttonSound);
    AdPlacements::hideBanner2();
    AdPlacements::hideBigBanner();
    AdPlacements::showBanner();
    engine::DebugLog::Log("HB Resume");
    SetActive(PauseBtn, true);
    ShowUI();
    SetActive(GameControls, true);
    SetActive(pausedPanel, false);
}

// Continues the same attempt without loading a scene, so whatever the failure changed has to be
// reversed by hand: the panel, the controls, the time scale, the once-only flag and the camera
// effects.
void KQ27_Panels_Handler::Dia_Restart_Custom() {
    AdPlacements::showBanner();
    if (engine::AudioSource* music = MainCameraAudio(GetWorld()))
        music->Stop();
    // Cuts off the failure sound, which PlayOneShot started on this object's own source.
    if (auto* own = GetComponent<engine::AudioSource>())
        own->Stop();
    SetActive(failedPanel, false);
    SetActive(GameControls, true);
    ShowUI();
    SetActive(PauseBtn, true);
    GetWorld().SetTimeScale(1);
    // The player plays on in place: a later death must open the dialog again, and the
    // death's grey, blurred screen goes.
    diaCalled = false;
    if (engine::SceneObject* camera = GetWorld().FindWithTag(kMainCameraTag)) {
        // Either effect may be missing from the camera, so each is looked up and switched off
        // separately.
        if (auto* grey = camera->GetComponent<engine::GreyscaleEffect>())
            grey->SetEnabled(false);
        if (auto* blur = camera->GetComponent<engine::BlurEffect>())
            blur->SetEnabled(false);
    }
}

void KQ27_Panels_Handler::Btn_Main() {
    AdPlacements::hideBigBanner();
    AdPlacements::showBanner();
    engine::DebugLog::Log("HB BHome");
    // RequestScene takes a std::string, hence the explicit conversion of the scene name constant.
    GetWorld().RequestScene(std::string(SceneNames::kMainMenu));
    PlayOneShot(buttonSound);
}

void KQ27_Panels_Handler::Btn_Restart() {
    engine::DebugLog::Log("HB BR");
    engine::PrefStore::SetInt(PrefKeys::kInventoryStoredToLoad, 0);
    PlayOneShot(buttonSound);
    GetWorld().SetTimeScale(1);
}

void KQ27_Panels_Handler::Btn_Next() {
    AdPlacements::hideBigBanner();
    AdPlacements::showBanner();
    engine::DebugLog::Log("HB Bnext");
    PlayOneShot(buttonSound);
    GetWorld().SetTimeScale(1);
    SetActive(PauseBtn, true);
    SetActive(successPanel, false);
    ShowUI();
}

void KQ27_Panels_Handler::Btn_Resume() {
    AdPlacements::hideBanner2();
    AdPlacements::hideBigBanner();
    AdPlacements::showBanner();
    engine::DebugLog::Log("HB Resume");
    PlayOneShot(buttonSound);
    SetActive(PauseBtn, true);
    GetWorld().SetTimeScale(1);
    ShowUI();
    // Play runs after the time scale is back at 1, so the music returns together with the game.
    if (engine::AudioSource* music = MainCameraAudio(GetWorld()))
        music->Play();
}

// Works only when the preference is exactly 1; an unset or different value leaves the dialog's
// buttons alone. The delay itself lies in the animator on the object named "Outer", which is
// merely enabled here.
void KQ27_Panels_Handler::DelayedButtons() {
    if (engine::PrefStore::GetInt(PrefKeys::kEnableDelayForbuttonsOnDialogs) != 1)
        return;
    engine::SceneObject* outer = GetWorld().Find(kOuterName);
    // Stored before the animator check, so outerr reflects the latest search even when that found
    // nothing.
    outerr = outer;
    engine::Animator* animator = outer ? outer->GetComponent<engine::Animator>() : nullptr;
    if (!animator) {
        engine::DebugLog::Log(
            "KQ27_Panels_Handler: delayed dialog buttons need an active object named \"Outer\" "
            "with an animator; the buttons stay as they are");
        return;
    }
    animator->SetEnabled(true);
}

// Silent when this object has no audio source. A one-shot is played on top of what the source is
// already playing and does not replace its clip.
void KQ27_Panels_Handler::PlayOneShot(const engine::AudioClip& clip) {
    if (auto* own = GetComponent<engine::AudioSource>())
        own->PlayOneShot(clip);
}

void KQ27_Panels_Handler::SetMobileControlsEnabled(bool enabled) {
    if (mobileControls)
        mobileControls->SetEnabled(enabled);
}

void KQ27_Panels_Handler::Register() {
    using P = KQ27_Panels_Handler;
    engine::TypeRegistry::Register<P>("KQ27_Panels_Handler")
        .Field("successPanel", &P::successPanel)
        .Field("failedPanel", &P::failedPanel)
        .Field("pausedPanel", &P::pausedPanel)
        .Field("TimeUpPanel", &P::TimeUpPanel)
        .Field("RateUsPanel", &P::RateUsPanel)
        .Field("PauseBtn", &P::PauseBtn)
        .Field("GameControls", &P::GameControls)
        .Field("mobileControls", &P::mobileControls)
        .Field("outerr", &P::outerr)
        .Field("lvlComplete", &P::lvlComplete)
        .Field("lvlFail", &P::lvlFail)
        .Field("buttonSound", &P::buttonSound)
        .Handler("ClearUI", &P::ClearUI)
        .Handler("ShowUI", &P::ShowUI)
        .Handler("ShowAdd", &P::ShowAdd)
        .Handler("Dia_Success", &P::Dia_Success)
        .Handler("Dia_Failed", &P::Dia_Failed)
        .Handler("Dia_Paused", &P::Dia_Paused)
        .Handler("Dia_TimesUp", &P::Dia_TimesUp)
        .Handler("Dia_Rate", &P::Dia_Rate)
        .Handler("Dia_Resume", &P::Dia_Resume)
        .Handler("Dia_Restart_Custom", &P::Dia_Restart_Custom)
        .Handler("Btn_Main", &P::Btn_Main)
        .Handler("Btn_Restart", &P::Btn_Restart)
        .Handler("Btn_Next", &P::Btn_Next)
        .Handler("Btn_Resume", &P::Btn_Resume);
    // The flag belongs to the class and not to an instance, so it is registered by its address
    // under a qualified name and can be reached without a handler.
    engine::TypeRegistry::RegisterStatic("KQ27_Panels_Handler.rateUsFlag", &rateUsFlag);
    engine::TypeRegistry::RegisterReset("KQ27_Panels_Handler", &ResetForTests);
}

// Statics outlive the scene's objects, so without this one test could see the pointer or the flag
// left by another.
void KQ27_Panels_Handler::ResetForTests() {
    instance = nullptr;
    rateUsFlag = false;
}
