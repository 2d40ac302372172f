#include "game/ads/NativeAdScene.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdPlacements.h"
#include "kit/ads/AdColonyNetworkConfiguration.h"
#include "kit/ads/AdMediationSdk.h"
#include "kit/ads/AdSdkManager.h"
#include "kit/ads/AnalyticsSdk.h"
#include "kit/ads/UnityAdsNetworkConfiguration.h"

namespace {

using VeyAdSdk::AdIDs;
using AdPosition = AdMediationSdk::AdPosition;

// One guarded step of the SDK start-up: a failure ends only this step.
template <class F>
void Guarded(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

bool NativeAdScene::isPluginsLoaded = true;

// Index 0 is the start screen. OnEnabled, OnGui and the time limit in Update ask this again on
// each call, so they stop acting once another scene is active.
bool NativeAdScene::IsStartScreen() const {
    return GetWorld().ActiveSceneIndex() == 0;
}

void NativeAdScene::LoadNextScene() {
    engine::World& world = GetWorld();
    world.RequestScene(world.ActiveSceneIndex() + 1);
}

void NativeAdScene::OnEnabled() {
    // Exactly when the GUI pass would first use the placements (its hideBigBanner or the SDK
    // start-up); before the local copy is read there is nothing to fix.
    const std::string& showBigBanner = AdIDs::ShowBigBannerOnGameStart;
    if (IsStartScreen() && AdIDs::HasValue(showBigBanner) &&
        (showBigBanner != "1" || !AdIDs::_interstitialOnSelectionId.empty())) {
        AdPlacements::EnsureInitialised();
    }
}

void NativeAdScene::Update() {
    // The test comes before the addition, so the frame that carries time past 31 only counts it
    // and the next Update leaves.
    if (time > kTimeLimit && IsStartScreen()) {
        // Also cancels a pending delay17seconds.
        StopAllSequences();
        LoadNextScene();
        return;
    }
    time += GetWorld().DeltaTime();
}

void NativeAdScene::OnGui() {
    if (engine::Application::Reachability() == engine::NetworkReachability::NotReachable &&
        IsStartScreen()) {
        LoadNextScene();
    }
    if (!IsStartScreen())
        return;
    showHideMiniAdIcon();
    // Only a switch the configuration never gave ends the pass; "" is a value, and off.
    if (!AdIDs::HasValue(AdIDs::ShowBigBannerOnGameStart))
        return;
    if (AdIDs::ShowBigBannerOnGameStart != "1")
        AdPlacements::hideBigBanner();
    if (!adsAlreadyShown && !AdIDs::_interstitialOnSelectionId.empty()) {
        initialization();
        adsAlreadyShown = true;
    }
}

void NativeAdScene::showHideMiniAdIcon() {
    if (engine::SceneObject* icon = MiniAdIcon1.Get())
        icon->SetActive(AdIDs::ShowMiniAdIconOnGameStart == "1");
}

void NativeAdScene::initialization() {
    if (!isPluginsLoaded)
        return;
    // Cleared before the work, so an exception in ConfigureAdUnits cannot lead to a second
    // start-up on a later GUI pass.
    isPluginsLoaded = false;
    ConfigureAdUnits();
}

void NativeAdScene::ConfigureAdUnits() {
    AdPlacements::EnsureInitialised();
    const std::vector<std::string> banners = {AdPlacements::_bannerAdUnitId,
                                              AdPlacements::_bannerAdUnitId2,
                                              AdPlacements::_BigBannerAdUnitId};
    const std::vector<std::string> interstitials = {
        AdPlacements::_interstitialOnGpEndId,     AdPlacements::_interstitialOnExit,
        AdPlacements::_interstitialOnSelectionId, AdPlacements::_ModeSelectionId,
        AdPlacements::_SingleVSMultiplayerId,     AdPlacements::_LevelSelectionId};
    const std::vector<std::string> rewarded = {AdPlacements::_VideoOnRewardId};

    // A missing holder object makes all three component lookups null; their settings are then
    // skipped, but the SDK still starts.
    engine::SceneObject* holder = sdkManagerObject.Get();
    AdSdkManager* manager = holder ? holder->GetComponent<AdSdkManager>() : nullptr;
    if (manager)
        manager->adUnitId = AdPlacements::_bannerAdUnitId;
    else
        engine::DebugLog::Log(
            "NativeAdScene: sdkManagerObject carries no AdSdkManager; the ad "
            "SDK is started without its manager and sends no notification");

    if (auto* adColony = holder ? holder->GetComponent<AdColonyNetworkConfiguration>() : nullptr) {
        adColony->androidAppId = AdIDs::_AdcolonyAppID_Android;
        const std::string* zones[] = {&AdIDs::_AdcolonyBannerID, &AdIDs::_AdcolonyInterstitialID,
                                      &AdIDs::_AdcolonyRewardedVideoID};
        // Slots are filled in the order banner, interstitial, rewarded video. With 2 slots the
        // first two are set, i = 2 logs once and the loop ends.
        for (std::size_t i = 0; i < 3; ++i) {
            if (i >= adColony->androidZoneIds.size()) {
                // The scene gives the list its length; what does not fit is left out.
                engine::DebugLog::Log("NativeAdScene: AdColonyNetworkConfiguration on \"" +
                                      holder->Name() + "\" has " +
                                      std::to_string(adColony->androidZoneIds.size()) +
                                      " Android zones, 3 needed; the rest are not set");
                break;
            }
            adColony->androidZoneIds[i] = *zones[i];
        }
    }
    if (auto* unityAds = holder ? holder->GetComponent<UnityAdsNetworkConfiguration>() : nullptr)
        unityAds->androidGameId = AdIDs::UnityAdID;

    AdMediationSdk& sdk = AdMediationSdk::Current();
    // An SDK that is already up is not initialised again; the plug-ins are still loaded and the
    // listener is still added.
    if (!sdk.IsSdkInitialized()) {
        sdk.InitializeSdk(manager
                              ? manager->SdkConfiguration()
                              : AdMediationSdk::SdkConfiguration{AdPlacements::_bannerAdUnitId});
    }
    sdk.LoadPluginsForAdUnits(banners, interstitials, rewarded);
    // The listener stays for the process; this screen may be gone when it fires.
    sdk.AddInitializedListener([self = engine::Ref<NativeAdScene>(this)](const std::string& id) {
        if (NativeAdScene* scene = self.Get())
            scene->OnSdkInitializedEvent(id);
    });
}

// The steps before the last are caught on their own, because delay17seconds must start whatever
// fails; without it the screen would stay until the time limit.
void NativeAdScene::OnSdkInitializedEvent(const std::string& /*adUnitId*/) {
    try {
        AdPlacements::initBigBanner(AdPlacements::_BigBannerAdUnitId, AdPosition::TopLeft);
    } catch (...) {
        Guarded(
            [] { AdPlacements::initBanner(AdPlacements::_bannerAdUnitId, AdPosition::TopLeft); });
    }
    Guarded(
        [] { AdPlacements::initBanner2(AdPlacements::_bannerAdUnitId2, AdPosition::TopRight); });
    Guarded([] {
        // The inner guard lets the remaining interstitials load after one of them throws.
        for (const std::string* id :
             {&AdPlacements::_interstitialOnGpEndId, &AdPlacements::_interstitialOnExit,
              &AdPlacements::_interstitialOnSelectionId, &AdPlacements::_LevelSelectionId,
              &AdPlacements::_ModeSelectionId, &AdPlacements::_SingleVSMultiplayerId}) {
            Guarded([id] { AdPlacements::loadAd(*id); });
        }
    });
    Guarded([] { AdPlacements::loadRewardedVideo(AdPlacements::_VideoOnRewardId); });
    Guarded([this] {
        std::shared_ptr<const AnalyticsSdk::DependencyCheck> check =
            AnalyticsSdk::Current().CheckDependencies();
        if (check)
            StartSequence(EnableAnalyticsWhenChecked(std::move(check)));
    });
    StartSequence(delay17seconds());
}

engine::TimedSequence NativeAdScene::EnableAnalyticsWhenChecked(
    std::shared_ptr<const AnalyticsSdk::DependencyCheck> check) {
    // The coroutine's own copy of the shared pointer keeps the check alive across the wait, so its
    // status can be read afterwards.
    co_await engine::WaitForRequest(check);
    // Collection is enabled whatever the check found; a bad status is only worth a line.
    const std::optional<AnalyticsSdk::DependencyStatus> status = check->Status();
    // An empty status also differs from Available and is logged as "unknown".
    if (status != AnalyticsSdk::DependencyStatus::Available) {
        engine::DebugLog::Log(std::string("NativeAdScene: analytics dependencies are ") +
                              (status ? AnalyticsSdk::StatusName(*status) : "unknown") +
                              "; collection is enabled all the same");
    }
    AnalyticsSdk::Current().SetAnalyticsCollectionEnabled(true);
}

double NativeAdScene::LoadingWaitSeconds(const std::string& text) {
    // "+2" is 2, as the platform's float parse reads it; from_chars takes only a minus sign.
    std::string_view number = text;
    if (number.starts_with('+') && !number.substr(1).starts_with('-'))
        number.remove_prefix(1);
    double seconds = 0;
    const char* end = number.data() + number.size();
    auto [last, error] = std::from_chars(number.data(), end, seconds);
    if (number.empty() || error != std::errc() || last != end || !std::isfinite(seconds))
        return kDefaultWaitSeconds;
    return seconds;
}

engine::TimedSequence NativeAdScene::delay17seconds() {
    co_await engine::WaitSeconds(LoadingWaitSeconds(AdIDs::LoadingWaitTimeOnGameStart));
    // The big banner was placed in the same corner, so it is hidden before the standard one
    // appears.
    AdPlacements::hideBigBanner();
    AdPlacements::initBanner(AdPlacements::_bannerAdUnitId, AdPosition::TopLeft);
    LoadNextScene();
}

void NativeAdScene::Register() {
    using engine::TypeRegistry;
    TypeRegistry::Register<NativeAdScene>("NativeAdScene")
        .Field("adsAlreadyShown", &NativeAdScene::adsAlreadyShown)
        .Field("MiniAdIcon1", &NativeAdScene::MiniAdIcon1)
        .Field("time", &NativeAdScene::time)
        .Field("sdkManagerObject", &NativeAdScene::sdkManagerObject)
        .Handler("initialization", &NativeAdScene::initialization)
        .Handler("ConfigureAdUnits", &NativeAdScene::ConfigureAdUnits)
        .Handler("OnSdkInitializedEvent", &NativeAdScene::OnSdkInitializedEvent);
    TypeRegistry::RegisterStatic("NativeAdScene.isPluginsLoaded", &isPluginsLoaded);
    TypeRegistry::RegisterReset("NativeAdScene", &ResetForTests);
}

// Lets the start-up run again; time and adsAlreadyShown belong to each object and need no reset.
void NativeAdScene::ResetForTests() {
    isPluginsLoaded = true;
}
