/*
 * Drives the main menu: handlers switch panels, play a click sound, show or hide ads and open
 * stored links. The mission to start travels through GlobalScripts::CurrLevelIndex, which is
 * filled from the preferences on creation, set to 0 by new game and reset, or written by the level
 * selection before it calls OnOK. Game_Mode::CurrentMode is set here in the same shared way. Every
 * road into play ends in a request for the same scene, either at once or after the loading delay.
 */
#include "game/menus/KQ27_Main_Menu.h"

#include <functional>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/UtilsVeySdk.h"
#include "game/state/Game_Mode.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/SceneObjects.h"

std::string KQ27_Main_Menu::BundleIdentifier;
KQ27_Main_Menu* KQ27_Main_Menu::instance = nullptr;
bool KQ27_Main_Menu::adsalternative = false;

namespace {

constexpr std::string_view kClickSoundName = "ButtonClickSound";
// Seconds. The delayed call of continue and new game and the sequence started by OnOK share this
// value, so the loading panel stays up equally long on each of these paths.
constexpr double kLoadDelay = 10;

}  // namespace

void KQ27_Main_Menu::OnCreated() {
    instance = this;
    // Loads the stored mission into the shared index up front, so OnClickContinue needs to set
    // nothing before it loads the scene.
    GlobalScripts::CurrLevelIndex = engine::PrefStore::GetInt(PrefKeys::kCurrentMission);
    engine::DebugLog::Log("Mode In Menu " + Game_Mode::CurrentMode);
}

void KQ27_Main_Menu::Start() {
    // The store is read again when a link handler needs the identifier, so this copy does not
    // decide which page opens.
    BundleIdentifier = engine::PrefStore::GetString(PrefKeys::kBundleIdentifier);
    if (engine::Application::IsAndroid()) {
        AdPlacements::showBanner();
        AdPlacements::showAd(AdPlacements::Id(AdPlacements::_interstitialOnSelectionId));
    }
}

void KQ27_Main_Menu::OnDestroyed() {
    // A newer menu may have registered itself before this one is destroyed. Clearing without the
    // comparison would then drop the newer menu's pointer.
    if (instance == this)
        instance = nullptr;
}

void KQ27_Main_Menu::PlayClickSound() {
    // The object is looked up by name at each click, so no pointer to it is held that could go
    // stale. A missing object and an object without a source are treated alike.
    engine::SceneObject* holder = GetWorld().Find(kClickSoundName);
    engine::AudioSource* source = holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
        if (!clickSoundMissingReported) {
            clickSoundMissingReported = true;
            engine::DebugLog::Log(
                "KQ27_Main_Menu: the scene has no active object named \"ButtonClickSound\" "
                "with an audio source; the menu's clicks are silent");
        }
        return;
    }
    source->Play();
}

void KQ27_Main_Menu::OnPlayButtonClicked() {
    SetActive(MainMenuPanel, false);
    SetActive(LevelSelection, true);
    PlayClickSound();
}

void KQ27_Main_Menu::OnBackToMain() {
    SetActive(MainMenuPanel, true);
    SetActive(LevelSelection, false);
    PlayClickSound();
}

// The hand image and the settings panel are never switched on together: this handler hides one and
// shows the other, and OffSetting reverses both.
void KQ27_Main_Menu::OnSetting() {
    SetActive(handimg, false);
    SetActive(Setting_Panel, true);
    PlayClickSound();
}

void KQ27_Main_Menu::OffSetting() {
    SetActive(handimg, true);
    SetActive(Setting_Panel, false);
    PlayClickSound();
}

// Hides the main panel only; OnOkay is the handler that shows it again.
void KQ27_Main_Menu::ChangePlayer() {
    SetActive(MainMenuPanel, false);
    PlayClickSound();
}

void KQ27_Main_Menu::OnOkay() {
    SetActive(MainMenuPanel, true);
    PlayClickSound();
}

// Closes the privacy sub-panel and brings back the five buttons one by one, since they are
// separate references and not children switched through one parent here.
void KQ27_Main_Menu::OnClickCross() {
    PlayClickSound();
    SetActive(PrivacySubPanel, false);
    SetActive(RateBtn, true);
    SetActive(Morebtn, true);
    SetActive(PrivacyBtn, true);
    SetActive(ExitBtn, true);
    SetActive(Playbtn, true);
}

void KQ27_Main_Menu::OnExit() {
    // The normal banner is taken down before the big one goes up. OnClickNo undoes this in the
    // same hide-then-show order, so a change to one handler needs its counterpart in the other.
    AdPlacements::hideBanner();
    AdPlacements::showBigBanner();
    engine::DebugLog::Log("SB Exit");
    SetActive(ExitPanel, true);
    SetActive(MainMenuPanel, false);
    PlayClickSound();
}

void KQ27_Main_Menu::OnClickNo() {
    AdPlacements::hideBigBanner();
    AdPlacements::showBanner();
    engine::DebugLog::Log("HB Exit");
    PlayClickSound();
    SetActive(ExitPanel, false);
    SetActive(MainMenuPanel, true);
}

void KQ27_Main_Menu::OnClickYes() {
    PlayClickSound();
    engine::Application::Quit();
}

void KQ27_Main_Menu::OnRateButtonClicked() {
    PlayClickSound();
    // Appended as stored, without encoding: the link opener takes it as one argument and only
    // for the schemes the game opens.
    engine::Application::OpenURL(VeyAdSdk::UtilsVeySdk::StorePageLink(
        engine::PrefStore::GetString(PrefKeys::kBundleIdentifier)));
}

void KQ27_Main_Menu::OnMoreButtonClicked() {
    PlayClickSound();
    engine::Application::OpenURL(engine::PrefStore::GetString(PrefKeys::kMoreApps));
}

void KQ27_Main_Menu::OnClickPrivacy() {
    PlayClickSound();
    engine::Application::OpenURL(engine::PrefStore::GetString(PrefKeys::kPrivacyPolicy));
}

void KQ27_Main_Menu::OnClickContinue() {
    SetActive(loading, true);
    // The method is named by text, so renaming LoadTheScene means changing this string, the one in
    // OnClickNewGame and the handler name in Register.
    InvokeLater("LoadTheScene", kLoadDelay);
    PlayClickSound();
}

void KQ27_Main_Menu::OnClickNewGame() {
    SetActive(loading, true);
    // Both places must be set. The shared index was copied from the store when the menu was
    // created, so writing the store alone would still start the old mission.
    engine::PrefStore::SetInt(PrefKeys::kCurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    PlayClickSound();
    InvokeLater("LoadTheScene", kLoadDelay);
}

// Does the same resetting as OnClickNewGame but stays in the menu; a later continue then starts
// mission 0.
void KQ27_Main_Menu::OnReset() {
    engine::PrefStore::SetInt(PrefKeys::kCurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    PlayClickSound();
}

void KQ27_Main_Menu::OnOK() {
    SetActive(loading, true);
    SetActive(MainMenuPanel, false);
    SetActive(LevelSelection, false);
    PlayClickSound();
    // Only the stored value 1 selects the delayed start; any other number requests the scene at
    // once. ShowLoadingPanel writes this preference as 1 or 0 from a remote switch.
    const bool delayed =
        engine::PrefStore::GetInt(PrefKeys::kEnableDelayForLevelSelectionLoadingPanel) == 1;
    AdPlacements::hideBanner();
    AdPlacements::showBigBanner();
    AdPlacements::showBanner2();
    if (delayed) {
        engine::DebugLog::Log("SB Level");
        // The sequence holds the request back for ten seconds, during which the loading panel and
        // the banners requested above can be seen.
        StartSequence(GamePlay_Scene());
    } else {
        GetWorld().RequestScene(std::string(SceneNames::kGamePlay));
    }
}

engine::TimedSequence KQ27_Main_Menu::GamePlay_Scene() {
    co_await engine::WaitSeconds(kLoadDelay);
    GetWorld().RequestScene(std::string(SceneNames::kGamePlay));
}

// The mode is a plain text taken over unchecked against any list. It is shared state, not a
// member, so it outlasts this menu, and OnCreated logs whatever was chosen before.
void KQ27_Main_Menu::Mode(std::string mode) {
    Game_Mode::CurrentMode = std::move(mode);
}

void KQ27_Main_Menu::PlayClickS() {
    AdPlacements::showBanner();
    AdPlacements::showAd(AdPlacements::Id(AdPlacements::_interstitialOnGpEndId));
}

void KQ27_Main_Menu::MissionS() {
    AdPlacements::showAd(AdPlacements::Id(AdPlacements::_ModeSelectionId));
}

void KQ27_Main_Menu::GameModeS() {
    AdPlacements::showAd(AdPlacements::Id(AdPlacements::_SingleVSMultiplayerId));
}

// Asks for the ad first, then reuses the play button's handler, which brings the panel switch and
// the click sound with it.
void KQ27_Main_Menu::PlayerModeS() {
    AdPlacements::showAd(AdPlacements::Id(AdPlacements::_LevelSelectionId));
    OnPlayButtonClicked();
}

// Requests the scene without loading panel, delay or click sound, and leaves the mission index as
// it stands.
void KQ27_Main_Menu::startScene() {
    GetWorld().RequestScene(std::string(SceneNames::kGamePlay));
}

// The target of the delayed calls in OnClickContinue and OnClickNewGame; the wait has already
// passed when it runs.
void KQ27_Main_Menu::LoadTheScene() {
    GetWorld().RequestScene(std::string(SceneNames::kGamePlay));
}

void KQ27_Main_Menu::Register() {
    using C = KQ27_Main_Menu;
    // GamePlay_Scene returns a sequence, so its handler is wrapped to pass the result to
    // StartSequence; calling the method alone would discard it.
    engine::TypeRegistry::Register<C>("KQ27_Main_Menu")
        .Field("loading", &C::loading)
        .Field("ExitPanel", &C::ExitPanel)
        .Field("MainMenuPanel", &C::MainMenuPanel)
        .Field("LevelSelection", &C::LevelSelection)
        .Field("Setting_Panel", &C::Setting_Panel)
        .Field("handimg", &C::handimg)
        .Field("PrivacySubPanel", &C::PrivacySubPanel)
        .Field("ContinueBtn", &C::ContinueBtn)
        .Field("Playbtn", &C::Playbtn)
        .Field("RateBtn", &C::RateBtn)
        .Field("Morebtn", &C::Morebtn)
        .Field("ExitBtn", &C::ExitBtn)
        .Field("PrivacyBtn", &C::PrivacyBtn)
        .Handler("OnPlayButtonClicked", &C::OnPlayButtonClicked)
        .Handler("OnBackToMain", &C::OnBackToMain)
        .Handler("OnSetting", &C::OnSetting)
        .Handler("OffSetting", &C::OffSetting)
        .Handler("ChangePlayer", &C::ChangePlayer)
        .Handler("OnOkay", &C::OnOkay)
        .Handler("OnClickCross", &C::OnClickCross)
        .Handler("OnExit", &C::OnExit)
        .Handler("OnClickNo", &C::OnClickNo)
        .Handler("OnClickYes", &C::OnClickYes)
        .Handler("OnRateButtonClicked", &C::OnRateButtonClicked)
        .Handler("OnMoreButtonClicked", &C::OnMoreButtonClicked)
        .Handler("OnClickPrivacy", &C::OnClickPrivacy)
        .Handler("OnClickContinue", &C::OnClickContinue)
        .Handler("OnClickNewGame", &C::OnClickNewGame)
        .Handler("OnReset", &C::OnReset)
        .Handler("OnOK", &C::OnOK)
        .Handler("Mode", &C::Mode)
        .Handler("PlayClickS", &C::PlayClickS)
        .Handler("MissionS", &C::MissionS)
        .Handler("GameModeS", &C::GameModeS)
        .Handler("PlayerModeS", &C::PlayerModeS)
        .Handler("startScene", &C::startScene)
        .Handler("LoadTheScene", std::function<void(C&)>([](C& c) { c.LoadTheScene(); }))
        .Handler("GamePlay_Scene",
                 std::function<void(C&)>([](C& c) { c.StartSequence(c.GamePlay_Scene()); }));
    engine::TypeRegistry::RegisterStatic("KQ27_Main_Menu.BundleIdentifier", &BundleIdentifier);
    engine::TypeRegistry::RegisterStatic("KQ27_Main_Menu.adsalternative", &adsalternative);
    engine::TypeRegistry::RegisterReset("KQ27_Main_Menu", &ResetForTests);
}

void KQ27_Main_Menu::ResetForTests() {
    BundleIdentifier.clear();
    instance = nullptr;
    adsalternative = false;
}
