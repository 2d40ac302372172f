/*
 * Stands between the game and the ad SDK: the game calls these static methods, which write an "ad"
 * trace entry and, for most calls, pass the request on to AdMediationSdk. The class keeps its own
 * copies of the ad unit identifiers, taken from AdIDs once, at the first ad call. The
 * configuration therefore has to be read before that call, because later changes in AdIDs are not
 * picked up until ResetForTests. Three flags let each banner slot be requested once. Some methods
 * end at the trace and never reach the SDK.
 */
#include "game/ads/AdPlacements.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Trace.h"
#include "game/ads/AdIDs.h"

namespace {

using AdPosition = AdMediationSdk::AdPosition;
using MaxAdSize = AdMediationSdk::MaxAdSize;

// Callers record before they talk to the SDK or leave early, so the trace shows what the game
// asked for, not what the SDK was told.
void RecordCall(std::string_view call, const std::string& adUnitId) {
    engine::Trace::Record("ad", {{"call", call}, {"unit", adUnitId}});
}

// Position and size are written as the SDK's names for them, which keeps the trace readable
// without the enumerations' numbers.
void RecordBannerRequest(std::string_view call, const std::string& adUnitId, AdPosition position,
                         MaxAdSize size) {
    engine::Trace::Record("ad", {{"call", call},
                                 {"unit", adUnitId},
                                 {"position", AdMediationSdk::PositionName(position)},
                                 {"size", AdMediationSdk::SizeName(size)}});
}

// Asked for at each use instead of being kept, so nothing here holds on to an earlier SDK object.
AdMediationSdk& Sdk() {
    return AdMediationSdk::Current();
}

}  // namespace

// One flag per banner slot, not per ad unit. They are set at the first request, whatever comes of
// it, and only ResetForTests clears them in this class.
bool AdPlacements::bannerInit = false;
bool AdPlacements::banner2Init = false;
bool AdPlacements::BigbannerInit = false;
std::string AdPlacements::_bannerAdUnitId;
std::string AdPlacements::_bannerAdUnitId2;
std::string AdPlacements::_BigBannerAdUnitId;
std::string AdPlacements::_interstitialOnStartId;
std::string AdPlacements::_interstitialOnSelectionId;
std::string AdPlacements::_interstitialOnGpEndId;
std::string AdPlacements::_interstitialOnExit;
std::string AdPlacements::_AdcolonyAppID_Android;
std::string AdPlacements::_AdcolonyBannerID;
std::string AdPlacements::_AdcolonyInterstitialID;
std::string AdPlacements::_AdcolonyRewardedVideoID;
std::string AdPlacements::_LevelSelectionId;
std::string AdPlacements::_ModeSelectionId;
std::string AdPlacements::_SingleVSMultiplayerId;
std::string AdPlacements::_SnapAndroidAppID;
std::string AdPlacements::_interstitialOnPause;
std::string AdPlacements::_VideoOnRewardId;
std::string AdPlacements::_NativeAdID;
std::string AdPlacements::_UnityAdID;
std::string AdPlacements::_HeyZappVideoRewardId;
std::string AdPlacements::_interstitialOnExtra1;
std::string AdPlacements::_interstitialOnExtra2;
std::string AdPlacements::_interstitialOnExtra3;
std::string AdPlacements::_interstitialOnExtra4;
std::string AdPlacements::_interstitialOnDefault;
// These start values are repeated in kTextFields, which ResetForTests reads. Change both together,
// or a reset gives a different value from a fresh start.
std::string AdPlacements::_locDefault = "0";
std::string AdPlacements::_locMainMenuScene = "1";
std::string AdPlacements::_locSelectionScene = "2";
std::string AdPlacements::_locGameOver = "3";
std::string AdPlacements::_locGamePause = "4";
std::string AdPlacements::_locGameExit = "5";
std::string AdPlacements::_locExtra1 = "6";
std::string AdPlacements::_locExtra2 = "7";
std::string AdPlacements::_locExtra3 = "8";
std::string AdPlacements::_locExtra4 = "9";
// True once the identifiers have been copied from AdIDs. It is not registered by name, unlike the
// banner flags.
bool AdPlacements::initialised = false;

namespace {

// Every text field with its value before first use: registered by name, and put back by
// ResetForTests.
struct TextField {
    // Only the bare field name; Register puts "AdPlacements." in front of it.
    const char* name;
    // Points at the static itself, so a reset writes straight into the field.
    std::string* text;
    // Used by ResetForTests only; at program start the value comes from the field's definition.
    const char* initial;
};

// A text field without a row here would be neither registered nor reset. The order of the rows has
// no effect on the result.
const TextField kTextFields[] = {
    {"_bannerAdUnitId", &AdPlacements::_bannerAdUnitId, ""},
    {"_bannerAdUnitId2", &AdPlacements::_bannerAdUnitId2, ""},
    {"_BigBannerAdUnitId", &AdPlacements::_BigBannerAdUnitId, ""},
    {"_interstitialOnStartId", &AdPlacements::_interstitialOnStartId, ""},
    {"_interstitialOnSelectionId", &AdPlacements::_interstitialOnSelectionId, ""},
    {"_interstitialOnGpEndId", &AdPlacements::_interstitialOnGpEndId, ""},
    {"_interstitialOnExit", &AdPlacements::_interstitialOnExit, ""},
    {"_AdcolonyAppID_Android", &AdPlacements::_AdcolonyAppID_Android, ""},
    {"_AdcolonyBannerID", &AdPlacements::_AdcolonyBannerID, ""},
    {"_AdcolonyInterstitialID", &AdPlacements::_AdcolonyInterstitialID, ""},
    {"_AdcolonyRewardedVideoID", &AdPlacements::_AdcolonyRewardedVideoID, ""},
    {"_LevelSelectionId", &AdPlacements::_LevelSelectionId, ""},
    {"_ModeSelectionId", &AdPlacements::_ModeSelectionId, ""},
    {"_SingleVSMultiplayerId", &AdPlacements::_SingleVSMultiplayerId, ""},
    {"_SnapAndroidAppID", &AdPlacements::_SnapAndroidAppID, ""},
    {"_interstitialOnPause", &AdPlacements::_interstitialOnPause, ""},
    {"_VideoOnRewardId", &AdPlacements::_VideoOnRewardId, ""},
    {"_NativeAdID", &AdPlacements::_NativeAdID, ""},
    {"_UnityAdID", &AdPlacements::_UnityAdID, ""},
    {"_HeyZappVideoRewardId", &AdPlacements::_HeyZappVideoRewardId, ""},
    {"_interstitialOnExtra1", &AdPlacements::_interstitialOnExtra1, ""},
    {"_interstitialOnExtra2", &AdPlacements::_interstitialOnExtra2, ""},
    {"_interstitialOnExtra3", &AdPlacements::_interstitialOnExtra3, ""},
    {"_interstitialOnExtra4", &AdPlacements::_interstitialOnExtra4, ""},
    {"_interstitialOnDefault", &AdPlacements::_interstitialOnDefault, ""},
    {"_locDefault", &AdPlacements::_locDefault, "0"},
    {"_locMainMenuScene", &AdPlacements::_locMainMenuScene, "1"},
    {"_locSelectionScene", &AdPlacements::_locSelectionScene, "2"},
    {"_locGameOver", &AdPlacements::_locGameOver, "3"},
    {"_locGamePause", &AdPlacements::_locGamePause, "4"},
    {"_locGameExit", &AdPlacements::_locGameExit, "5"},
    {"_locExtra1", &AdPlacements::_locExtra1, "6"},
    {"_locExtra2", &AdPlacements::_locExtra2, "7"},
    {"_locExtra3", &AdPlacements::_locExtra3, "8"},
    {"_locExtra4", &AdPlacements::_locExtra4, "9"},
};

}  // namespace

// Copies the identifiers on the first call and does nothing afterwards. If that call comes while
// AdIDs is still empty, the empty texts are kept: a banner identifier read a moment later would
// reach AdIDs but not _bannerAdUnitId. The start, pause, extra and default interstitials and
// _HeyZappVideoRewardId have no source here and keep the value they had.
void AdPlacements::EnsureInitialised() {
    if (initialised)
        return;
    initialised = true;
    using VeyAdSdk::AdIDs;
    _bannerAdUnitId = AdIDs::_bannerAdUnitId;
    // The two classes spell this field differently: the 2 stands before "Id" in AdIDs and after it
    // here.
    _bannerAdUnitId2 = AdIDs::_bannerAdUnit2Id;
    _BigBannerAdUnitId = AdIDs::_BigBannerAdUnitId;
    _interstitialOnSelectionId = AdIDs::_interstitialOnSelectionId;
    _interstitialOnGpEndId = AdIDs::_interstitialOnGpEndId;
    _interstitialOnExit = AdIDs::_interstitialOnExit;
    _AdcolonyAppID_Android = AdIDs::_AdcolonyAppID_Android;
    _AdcolonyBannerID = AdIDs::_AdcolonyBannerID;
    _AdcolonyInterstitialID = AdIDs::_AdcolonyInterstitialID;
    _AdcolonyRewardedVideoID = AdIDs::_AdcolonyRewardedVideoID;
    _LevelSelectionId = AdIDs::_LevelSelectionId;
    _ModeSelectionId = AdIDs::_ModeSelectionId;
    _SingleVSMultiplayerId = AdIDs::_SingleVSMultiplayerId;
    _SnapAndroidAppID = AdIDs::_SnapAndroidAppID;
    _VideoOnRewardId = AdIDs::_VideoOnRewardId;
    _NativeAdID = AdIDs::_NativeAdID;
    // The AdIDs field has no leading underscore, unlike the others copied here.
    _UnityAdID = AdIDs::UnityAdID;
}

// Returns the very reference it was given. Passing a field such as _bannerAdUnitId works even
// before the first ad call, because the copy fills that same object before the reference is
// returned. A copy of the field would stay empty, and a temporary would be gone once the calling
// expression ends.
const std::string& AdPlacements::Id(const std::string& field) {
    EnsureInitialised();
    return field;
}

// --- banners ---------------------------------------------------------------

void AdPlacements::initBanner(const std::string& adUnitId, AdPosition position) {
    // Comes before adUnitId is used: a caller may pass the field _bannerAdUnitId itself, and on
    // the first call that reference holds its text only after this line.
    EnsureInitialised();
    RecordBannerRequest("initBanner", adUnitId, position, MaxAdSize::Width320Height50);
    // The flag ignores the identifier. After initBanner("a", ...), a call of initBanner("b", ...)
    // is traced but requests nothing, and the slot stays with "a".
    if (bannerInit)
        return;
    bannerInit = true;
    Sdk().RequestBanner(adUnitId, position, MaxAdSize::Width320Height50, "", "");
}

// Works like initBanner but with its own flag, so both small banners can be requested side by
// side.
void AdPlacements::initBanner2(const std::string& adUnitId, AdPosition position) {
    EnsureInitialised();
    RecordBannerRequest("initBanner2", adUnitId, position, MaxAdSize::Width320Height50);
    if (banner2Init)
        return;
    banner2Init = true;
    Sdk().RequestBanner(adUnitId, position, MaxAdSize::Width320Height50, "", "");
}

// The identifier passed in is ignored. Both the trace and the request use _BigBannerAdUnitId, the
// same one that showBigBanner and hideBigBanner use.
void AdPlacements::initBigBanner(const std::string& /*adUnitId*/, AdPosition position) {
    EnsureInitialised();
    RecordBannerRequest("initBigBanner", _BigBannerAdUnitId, position,
                        MaxAdSize::Width300Height250);
    if (BigbannerInit)
        return;
    BigbannerInit = true;
    Sdk().RequestBanner(_BigBannerAdUnitId, position, MaxAdSize::Width300Height250, "", "");
}

// Uses the stored identifier, not the one given to initBanner, so the two refer to the same banner
// only when the caller passed _bannerAdUnitId there. The once-flag is not checked, so showing
// before any request still goes to the SDK.
void AdPlacements::showBanner() {
    EnsureInitialised();
    RecordCall("showBanner", _bannerAdUnitId);
    Sdk().ShowBanner(_bannerAdUnitId);
}

void AdPlacements::hideBanner() {
    EnsureInitialised();
    RecordCall("hideBanner", _bannerAdUnitId);
    Sdk().HideBanner(_bannerAdUnitId);
}

void AdPlacements::showBanner2() {
    EnsureInitialised();
    RecordCall("showBanner2", _bannerAdUnitId2);
    Sdk().ShowBanner(_bannerAdUnitId2);
}

void AdPlacements::hideBanner2() {
    EnsureInitialised();
    RecordCall("hideBanner2", _bannerAdUnitId2);
    Sdk().HideBanner(_bannerAdUnitId2);
}

void AdPlacements::showBigBanner() {
    EnsureInitialised();
    RecordCall("showBigBanner", _BigBannerAdUnitId);
    Sdk().ShowBanner(_BigBannerAdUnitId);
}

void AdPlacements::hideBigBanner() {
    EnsureInitialised();
    RecordCall("hideBigBanner", _BigBannerAdUnitId);
    Sdk().HideBanner(_BigBannerAdUnitId);
}

// The once-flags stay set: a destroyed banner is not requested again in this process.
void AdPlacements::destroyBanner() {
    EnsureInitialised();
    RecordCall("destroyBanner", _bannerAdUnitId);
    Sdk().DestroyBanner(_bannerAdUnitId);
}

void AdPlacements::destroyBigBanner() {
    EnsureInitialised();
    RecordCall("destroyBigBanner", _BigBannerAdUnitId);
    Sdk().DestroyBanner(_BigBannerAdUnitId);
}

// The keywords go to the trace only; banner requests do not carry them.
void AdPlacements::setBannerKeywords(const std::string& keywords) {
    EnsureInitialised();
    engine::Trace::Record("ad", {{"call", "setBannerKeywords"}, {"keywords", keywords}});
}

// Ends at the trace, with the location written under "unit". Banners are released through
// destroyBanner and destroyBigBanner.
void AdPlacements::destroyAd(const std::string& adLocation) {
    EnsureInitialised();
    RecordCall("destroyAd", adLocation);
}

// The switch is recorded and changes nothing else in this class.
void AdPlacements::showLogs(bool enable) {
    EnsureInitialised();
    engine::Trace::Record("ad", {{"call", "showLogs"}, {"enable", enable}});
}

// --- interstitials ---------------------------------------------------------

std::string AdPlacements::getAdPosition(const std::string& adUnitId) {
    EnsureInitialised();
    RecordCall("getAdPosition", adUnitId);
    // The start and pause identifiers are "", so an empty identifier is the start's.
    if (adUnitId == _interstitialOnStartId)
        return _locMainMenuScene;
    // The tests run in order and the first match wins: if the selection and game-over identifiers
    // are the same text, the answer is "2", not "3". Any identifier that is still empty has
    // already been taken by the start's test above.
    if (adUnitId == _interstitialOnSelectionId)
        return _locSelectionScene;
    if (adUnitId == _interstitialOnGpEndId)
        return _locGameOver;
    if (adUnitId == _interstitialOnExit)
        return _locGameExit;
    // Reached with a match only when _interstitialOnPause has been given a text that differs from
    // the four identifiers above.
    if (adUnitId == _interstitialOnPause)
        return _locGamePause;
    // An identifier that matches none of the five is logged and gets the default location, "0"
    // unless that field was changed.
    engine::DebugLog::Log("Unknown location for Ad ID: " + adUnitId);
    return _locDefault;
}

void AdPlacements::loadAd(const std::string& adUnitId) {
    EnsureInitialised();
    RecordCall("loadAd", adUnitId);
    Sdk().RequestInterstitial(adUnitId, "", "");
}

void AdPlacements::showAd(const std::string& adUnitId) {
    EnsureInitialised();
    RecordCall("showAd", adUnitId);
    // Shows what an earlier loadAd or the reload of the previous showAd asked for; whether that
    // request has finished is not checked here.
    Sdk().ShowInterstitial(adUnitId);
    // Requested again for the next time. The "ad" trace keeps one entry per caller's call,
    // so this reload shows only as the SDK's request.
    Sdk().RequestInterstitial(adUnitId, "", "");
}

// --- rewarded videos -------------------------------------------------------

void AdPlacements::loadRewardedVideo(const std::string& adUnitId) {
    EnsureInitialised();
    RecordCall("loadRewardedVideo", adUnitId);
    Sdk().RequestRewardedVideo(adUnitId, {}, "", "", AdMediationSdk::kNoLocation,
                               AdMediationSdk::kNoLocation, "");
}

// Passes any identifier on to the SDK, an empty one included. showRewardVideo, whose name is
// nearly the same, holds one identifier back.
void AdPlacements::ShowRewardedVideo(const std::string& adUnitId) {
    EnsureInitialised();
    RecordCall("ShowRewardedVideo", adUnitId);
    Sdk().ShowRewardedVideo(adUnitId, "");
}

void AdPlacements::showRewardVideo(const std::string& adUnitId) {
    EnsureInitialised();
    RecordCall("showRewardVideo", adUnitId);
    // This identifier is traced but not shown. The field starts empty and is not filled from
    // AdIDs, so by default it is the empty identifier that stops here.
    if (adUnitId == _HeyZappVideoRewardId)
        return;
    Sdk().ShowRewardedVideo(adUnitId, "");
}

// Trace only, like requestRewardVideo below; loadRewardedVideo is the method that asks the SDK for
// a video.
void AdPlacements::initializeRewardVideo(const std::string& adUnitId) {
    EnsureInitialised();
    RecordCall("initializeRewardVideo", adUnitId);
}

void AdPlacements::requestRewardVideo(const std::string& adUnitId) {
    EnsureInitialised();
    RecordCall("requestRewardVideo", adUnitId);
}

void AdPlacements::reportApplicationOpen() {
    EnsureInitialised();
    engine::Trace::Record("ad", {{"call", "reportApplicationOpen"}});
    Sdk().ReportApplicationOpen("");
}

// --- registration ----------------------------------------------------------

void AdPlacements::Register() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterStatic("AdPlacements.bannerInit", &bannerInit);
    TypeRegistry::RegisterStatic("AdPlacements.banner2Init", &banner2Init);
    TypeRegistry::RegisterStatic("AdPlacements.BigbannerInit", &BigbannerInit);
    // Turns each row into a full name such as "AdPlacements._locGameOver", tied to the field's
    // address.
    for (const TextField& field : kTextFields) {
        TypeRegistry::RegisterStatic(std::string("AdPlacements.") + field.name, field.text);
    }
    TypeRegistry::RegisterReset("AdPlacements", &ResetForTests);
}

void AdPlacements::ResetForTests() {
    // With the flags cleared, the next init call for each slot reaches the SDK again. The SDK
    // itself is not told about the reset.
    bannerInit = false;
    banner2Init = false;
    BigbannerInit = false;
    for (const TextField& field : kTextFields) {
        *field.text = field.initial;
    }
    // Makes the next ad call copy from AdIDs again; without it the identifiers just emptied would
    // stay empty.
    initialised = false;
}
