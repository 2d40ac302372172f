#include "kit/ads/SimulatedAdSdk.h"

#include <cmath>

#include "engine/core/EngineErrors.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "kit/ads/SimulatedAdViews.h"

namespace {

// Writes one trace record of kind "sdk". Entries in `extra` are merged last, so one named "call"
// or "unit" would replace the standard value.
void RecordCall(std::string_view call, const std::string& adUnitId,
                nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json fields = {{"call", call}, {"unit", adUnitId}};
    fields.update(extra);
    engine::Trace::Record("sdk", std::move(fields));
}

// Finds an entry without creating it, which operator[] would do and which a const map does not
// allow. The pointer goes into the map and is valid until that entry is erased.
template <class Map>
const typename Map::mapped_type* Lookup(const Map& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

SimulatedAdSdk* SimulatedAdSdk::Installed() {
    // Current creates a simulated SDK when none is installed, so the cast gives null only when
    // another implementation is in place.
    return dynamic_cast<SimulatedAdSdk*>(&AdMediationSdk::Current());
}

double SimulatedAdSdk::Now() {
    const engine::World* world = engine::World::CurrentOrNull();
    // Without a current world the clock reads 0, so a request made then with a 0.5 second delay is
    // due at real time 0.5.
    return world ? world->RealTime() : 0.0;
}

// A missing setting gives the fallback silently. A value that is not a number, is negative or is
// not finite also gives the fallback, but is reported: "2" as text is refused, 2 is accepted, and
// 0 means due at once.
double SimulatedAdSdk::DelaySetting(std::string_view key, double fallback) {
    std::optional<nlohmann::json> value = engine::Settings::Get(key);
    if (!value)
        return fallback;
    if (value->is_number()) {
        double seconds = value->get<double>();
        if (std::isfinite(seconds) && seconds >= 0)
            return seconds;
    }
    // insert reports true only the first time a key is added, which limits the message to one per
    // key. The set belongs to this object, so a freshly installed SDK can report the same key
    // again.
    if (reportedSettings.insert(std::string(key)).second) {
        engine::ReportEngineError("setting \"" + std::string(key) + "\" is " + value->dump() +
                                  ", not a number of seconds >= 0; using " +
                                  nlohmann::json(fallback).dump());
    }
    return fallback;
}

// --- banners ---------------------------------------------------------------

void SimulatedAdSdk::RequestBanner(const std::string& adUnitId, AdPosition position,
                                   MaxAdSize maxSize, const std::string& /*keywords*/,
                                   const std::string& /*userDataKeywords*/) {
    RecordCall("RequestBanner", adUnitId,
               {{"position", PositionName(position)}, {"size", SizeName(maxSize)}});
    // A new request replaces the unit's banner; it shows itself once loaded.
    banners[adUnitId] =
        Banner{position, maxSize,
               Now() + DelaySetting(kBannerLoadSecondsKey, kDefaultBannerLoadSeconds), true};
    // The count lives outside the banner entry, so it survives both a replacing request and
    // DestroyBanner.
    ++bannerRequests[adUnitId];
}

void SimulatedAdSdk::ShowBanner(const std::string& adUnitId) {
    RecordCall("ShowBanner", adUnitId);
    // A unit with no banner is left alone; using operator[] here would create one that was never
    // requested. Showing a banner that is still loading only sets the flag, and the load time
    // still has to pass.
    if (auto it = banners.find(adUnitId); it != banners.end())
        it->second.shown = true;
}

void SimulatedAdSdk::HideBanner(const std::string& adUnitId) {
    RecordCall("HideBanner", adUnitId);
    // Hiding keeps the entry and its load time, so a later ShowBanner needs no new request.
    if (auto it = banners.find(adUnitId); it != banners.end())
        it->second.shown = false;
}

void SimulatedAdSdk::DestroyBanner(const std::string& adUnitId) {
    RecordCall("DestroyBanner", adUnitId);
    banners.erase(adUnitId);
}

// True also for a banner that is hidden or still loading, unlike IsBannerVisible.
bool SimulatedAdSdk::HasBanner(const std::string& adUnitId) const {
    return banners.contains(adUnitId);
}

bool SimulatedAdSdk::IsBannerVisible(const std::string& adUnitId) const {
    const Banner* banner = Lookup(banners, adUnitId);
    // With the default delay, a banner requested at 10.0 has loadedAt 10.5 and passes this test
    // from about 10.5 on, with kSlack as the tolerance.
    return banner && banner->shown && Now() + engine::Time::kSlack >= banner->loadedAt;
}

// The result follows the map's order, sorted by ad unit identifier and not by request time.
std::vector<SimulatedAdSdk::BannerView> SimulatedAdSdk::VisibleBanners() const {
    std::vector<BannerView> visible;
    for (const auto& [adUnitId, banner] : banners) {
        if (IsBannerVisible(adUnitId))
            visible.push_back({adUnitId, banner.position, banner.maxSize});
    }
    return visible;
}

int32_t SimulatedAdSdk::BannerRequestCount(const std::string& adUnitId) const {
    const int32_t* count = Lookup(bannerRequests, adUnitId);
    return count ? *count : 0;
}

// --- interstitials and rewarded videos -------------------------------------

void SimulatedAdSdk::Load(std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId,
                          std::string_view delayKey, double fallback) {
    // The first request for a unit creates its entry here. Each call is counted, even one that
    // starts no new load: three requests in a row give a count of 3 and one ad.
    FullScreenAd& ad = ads[adUnitId];
    ++ad.requests;
    // A unit already loading or loaded keeps its ad.
    if (!ad.readyAt)
        ad.readyAt = Now() + DelaySetting(delayKey, fallback);
}

bool SimulatedAdSdk::IsReady(const std::map<std::string, FullScreenAd>& ads,
                             const std::string& adUnitId) const {
    const FullScreenAd* ad = Lookup(ads, adUnitId);
    // An entry without readyAt has been shown and not requested again, so it is not ready however
    // much time passes.
    return ad && ad->readyAt && Now() + engine::Time::kSlack >= *ad->readyAt;
}

// Uses up a ready ad and returns true; otherwise it changes nothing and returns false. The entry
// is known to exist after the IsReady test, so operator[] does not insert.
bool SimulatedAdSdk::Show(std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId) {
    if (!IsReady(ads, adUnitId))
        return false;
    FullScreenAd& ad = ads[adUnitId];
    ++ad.shown;
    // Clearing the time is what lets the next Load start a new delay. If it stayed, Load would
    // keep the old time and the same ad could be shown repeatedly.
    ad.readyAt.reset();
    return true;
}

void SimulatedAdSdk::RequestInterstitial(const std::string& adUnitId,
                                         const std::string& /*keywords*/,
                                         const std::string& /*userDataKeywords*/) {
    RecordCall("RequestInterstitial", adUnitId);
    Load(interstitials, adUnitId, kInterstitialLoadSecondsKey, kDefaultInterstitialLoadSeconds);
}

void SimulatedAdSdk::ShowInterstitial(const std::string& adUnitId) {
    bool shown = Show(interstitials, adUnitId);
    RecordCall("ShowInterstitial", adUnitId, {{"shown", shown}});
    if (shown)
        SimulatedAdViews::Instance().Shown(SimulatedAdViews::Kind::Interstitial, adUnitId);
}

void SimulatedAdSdk::RequestRewardedVideo(const std::string& adUnitId,
                                          const std::vector<std::string>& /*mediationSettings*/,
                                          const std::string& /*keywords*/,
                                          const std::string& /*userDataKeywords*/,
                                          double /*latitude*/, double /*longitude*/,
                                          const std::string& /*customerId*/) {
    RecordCall("RequestRewardedVideo", adUnitId);
    Load(rewardedVideos, adUnitId, kRewardedVideoLoadSecondsKey, kDefaultRewardedVideoLoadSeconds);
}

void SimulatedAdSdk::ShowRewardedVideo(const std::string& adUnitId,
                                       const std::string& /*customData*/) {
    bool shown = Show(rewardedVideos, adUnitId);
    RecordCall("ShowRewardedVideo", adUnitId, {{"shown", shown}});
    if (shown)
        SimulatedAdViews::Instance().Shown(SimulatedAdViews::Kind::RewardedVideo, adUnitId);
}

bool SimulatedAdSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(interstitials, adUnitId);
}

int32_t SimulatedAdSdk::InterstitialShownCount(const std::string& adUnitId) const {
    const FullScreenAd* ad = Lookup(interstitials, adUnitId);
    return ad ? ad->shown : 0;
}

int32_t SimulatedAdSdk::InterstitialRequestCount(const std::string& adUnitId) const {
    const FullScreenAd* ad = Lookup(interstitials, adUnitId);
    return ad ? ad->requests : 0;
}

bool SimulatedAdSdk::IsRewardedVideoReady(const std::string& adUnitId) const {
    return IsReady(rewardedVideos, adUnitId);
}

int32_t SimulatedAdSdk::RewardedVideoShownCount(const std::string& adUnitId) const {
    const FullScreenAd* ad = Lookup(rewardedVideos, adUnitId);
    return ad ? ad->shown : 0;
}

int32_t SimulatedAdSdk::RewardedVideoRequestCount(const std::string& adUnitId) const {
    const FullScreenAd* ad = Lookup(rewardedVideos, adUnitId);
    return ad ? ad->requests : 0;
}

// --- start-up --------------------------------------------------------------

void SimulatedAdSdk::InitializeSdk(const SdkConfiguration& configuration) {
    RecordCall("InitializeSdk", configuration.adUnitId);
    // A repeated call is traced but otherwise ignored, both while the notification is pending and
    // after it went out. The first call's ad unit and due time stand.
    if (initialized || initDueAt)
        return;
    initAdUnitId = configuration.adUnitId;
    initDueAt = Now() + DelaySetting(kInitSecondsKey, kDefaultInitSeconds);
}

void SimulatedAdSdk::LoadPluginsForAdUnits(const std::vector<std::string>& bannerAdUnits,
                                           const std::vector<std::string>& interstitialAdUnits,
                                           const std::vector<std::string>& rewardedVideoAdUnits) {
    engine::Trace::Record("sdk", {{"call", "LoadPluginsForAdUnits"},
                                  {"banners", bannerAdUnits},
                                  {"interstitials", interstitialAdUnits},
                                  {"rewarded", rewardedVideoAdUnits}});
}

void SimulatedAdSdk::AddInitializedListener(InitializedListener listener) {
    // An empty std::function is dropped here, since calling it from Tick would throw.
    if (listener)
        initializedListeners.push_back(std::move(listener));
}

void SimulatedAdSdk::ReportApplicationOpen(const std::string& storeId) {
    RecordCall("ReportApplicationOpen", storeId);
}

void SimulatedAdSdk::Tick(double realTime) {
    // Returns while no start is pending or its time has not come. The due time was taken from Now,
    // so `realTime` must be on the same clock: a start at 2.0 with the default delay is due at
    // 2.5.
    if (!initDueAt || realTime + engine::Time::kSlack < *initDueAt)
        return;
    // The state changes before any listener runs, so a listener sees IsSdkInitialized as true and
    // a further InitializeSdk from inside it does nothing. Clearing the due time also makes this a
    // single notification.
    initDueAt.reset();
    initialized = true;
    RecordCall("Initialized", initAdUnitId);
    // A listener may add listeners; those hear the next notification only.
    std::vector<InitializedListener> listeners = initializedListeners;
    for (const InitializedListener& listener : listeners) {
        // Each call has its own try block, so a listener that throws is reported and the remaining
        // ones still hear the notification.
        try {
            listener(initAdUnitId);
        } catch (...) {
            engine::ReportCallbackError(std::current_exception(), "AdMediationSdk", "initialized");
        }
    }
}
