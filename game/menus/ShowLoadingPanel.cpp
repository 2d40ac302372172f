#include "game/menus/ShowLoadingPanel.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "game/ads/AdIDs.h"
#include "game/ads/MiniADdIcon2_script.h"
#include "game/ads/NativeAdScene.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneObjects.h"

ShowLoadingPanel* ShowLoadingPanel::instance = nullptr;
bool ShowLoadingPanel::adsAlreadyShown = false;

namespace {

constexpr int kStartSceneIndex = 0;

/// A remote switch is on only when it is exactly "1". A switch the configuration never gave
/// must not pass as a decided "off"; one it gave as "" is off.
bool SwitchOn(const std::string& value, std::string_view name) {
    if (!VeyAdSdk::AdIDs::HasValue(value)) {
        throw std::runtime_error("the remote switch \"" + std::string(name) +
                                 "\" has no value; the notice is not shown and the start "
                                 "screen moves on at its time limit");
    }
    return value == "1";
}

}  // namespace

void ShowLoadingPanel::OnCreated() {
    instance = this;
}

void ShowLoadingPanel::OnDestroyed() {
    if (instance == this)
        instance = nullptr;
}

void ShowLoadingPanel::Update() {
    // This frame's step counts before the comparison, so the screen leaves in the first frame
    // past the limit rather than one frame later.
    time += engine::Time::DeltaTime();
    engine::World& world = GetWorld();
    if (time > kTimeLimit && world.ActiveSceneIndex() == kStartSceneIndex) {
        StopAllSequences();
        world.RequestScene(world.ActiveSceneIndex() + 1);
    }
}

void ShowLoadingPanel::OnGui() {
    try {
        DecideNotice();
    } catch (const std::exception& error) {
        engine::DebugLog::Log(std::string("ShowLoadingPanel: ") + error.what());
    }
}

void ShowLoadingPanel::DecideNotice() {
    engine::World& world = GetWorld();
    const bool onStartScene = world.ActiveSceneIndex() == kStartSceneIndex;
    if (engine::Application::Reachability() == engine::NetworkReachability::NotReachable &&
        onStartScene) {
        // Takes effect at the end of the frame; the rest of the pass still runs.
        world.RequestScene(kStartSceneIndex + 1);
    }
    if (VeyAdSdk::AdIDs::_bannerAdUnitId.empty() || !onStartScene || adsAlreadyShown)
        return;
    // Set first: a failing step below must not be retried in every later pass.
    adsAlreadyShown = true;

    using VeyAdSdk::AdIDs;
    engine::PrefStore::SetInt(
        PrefKeys::kEnableDelayForbuttonsOnDialogs,
        SwitchOn(AdIDs::EnableDelayForbuttonsOnDialogs, "EnableDelayForbuttonsOnDialogs") ? 1 : 0);
    engine::PrefStore::SetInt(PrefKeys::kEnableDelayForLevelSelectionLoadingPanel,
                              SwitchOn(AdIDs::EnableDelayForLevelSelectionLoadingPanel,
                                       "EnableDelayForLevelSelectionLoadingPanel")
                                  ? 1
                                  : 0);
    if (SwitchOn(AdIDs::ShowNewVersionDialog, "ShowNewVersionDialog")) {
        SetActive(DownloadNewGameDialog, true);
    } else {
        SetActive(DownloadNewGameDialog, false);
        ShowLoadingPanelWithAd();
    }
    SetActive(Spinner, false);
}

void ShowLoadingPanel::ShowLoadingPanelWithAd() {
    if (!Loading_Panel_NativeAd)
        return;
    Loading_Panel_NativeAd->SetActive(true);
    if (NativeAdScene* controller = Loading_Panel_NativeAd->GetComponent<NativeAdScene>())
        controller->SetEnabled(true);
}

void ShowLoadingPanel::OpenPromotedGameLink() {
    const std::string& link = MiniADdIcon2_script::miniicon_url;
    // Opened as read, empty included: the link opener refuses an empty address.
    engine::Application::OpenURL(link);
}

void ShowLoadingPanel::OpenNewGameStoreLink() {
    ShowLoadingPanelWithAd();
    OpenPromotedGameLink();
    SetActive(DownloadNewGameDialog, false);
}

void ShowLoadingPanel::CanceledNewGameStoreLink() {
    ShowLoadingPanelWithAd();
    SetActive(DownloadNewGameDialog, false);
    if (VeyAdSdk::AdIDs::ForceDownloadNewGameOnCancelButtonClick == "1")
        OpenPromotedGameLink();
}

void ShowLoadingPanel::Register() {
    using C = ShowLoadingPanel;
    engine::TypeRegistry::Register<C>("ShowLoadingPanel")
        .Field("DownloadNewGameDialog", &C::DownloadNewGameDialog)
        .Field("Loading_Panel_NativeAd", &C::Loading_Panel_NativeAd)
        .Field("Spinner", &C::Spinner)
        .Handler("OpenNewGameStoreLink", &C::OpenNewGameStoreLink)
        .Handler("CanceledNewGameStoreLink", &C::CanceledNewGameStoreLink);
    engine::TypeRegistry::RegisterStatic("ShowLoadingPanel.adsAlreadyShown", &adsAlreadyShown);
    engine::TypeRegistry::RegisterReset("ShowLoadingPanel", &ResetForTests);
}

void ShowLoadingPanel::ResetForTests() {
    instance = nullptr;
    adsAlreadyShown = false;
}
