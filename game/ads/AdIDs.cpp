#include "game/ads/AdIDs.h"

#include <algorithm>
#include <utility>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Settings.h"

namespace VeyAdSdk {
namespace {

// The value is a secret: errors name the setting, never what it holds.
std::string Passphrase() {
    // The key is kept in a variable so that the lookup and both error messages name the same
    // setting.
    std::string_view key = engine::Settings::kConfigPassphrase;
    std::optional<nlohmann::json> value = engine::Settings::Get(key);
    // A missing setting is a normal case: the passphrase is empty and no error is reported.
    if (!value)
        return "";
    // The type is checked before the text is taken out, because get<std::string>() throws on a
    // JSON number, list or object. A setting of 1234 without quotes is reported here and counts as
    // no passphrase.
    if (!value->is_string()) {
        engine::ReportEngineError("setting \"" + std::string(key) + "\" must be a text");
        return "";
    }
    std::string text = value->get<std::string>();
    // Register and ResetForTests both come through here, so a setting of the wrong form is
    // reported again at each reset.
    if (!AdIDs::IsGoodPassphrase(text)) {
        engine::ReportEngineError("setting \"" + std::string(key) + "\" must be " +
                                  std::to_string(AdIDs::kPassphraseLength) +
                                  " printable ASCII characters");
    }
    return text;
}

}  // namespace

// The length counts bytes, not letters, and is compared first, so an empty text fails before any
// character is looked at. The range runs from the space (0x20) to '~' (0x7e) and leaves out
// control characters and 0x7f. Bytes of non-ASCII letters fail whether char is signed, where they
// are negative, or unsigned, where they are 0x80 or more. For example, 14 ASCII letters and one
// two-byte UTF-8 letter make 16 bytes and pass the length test, but fail the range.
bool AdIDs::IsGoodPassphrase(std::string_view passphrase) {
    return passphrase.size() == kPassphraseLength &&
           std::all_of(passphrase.begin(), passphrase.end(),
                       [](char c) { return c >= 0x20 && c < 0x7f; });
}

std::unordered_set<const std::string*> AdIDs::given;

void AdIDs::Set(std::string& field, std::string value) {
    field = std::move(value);
    given.insert(&field);
}

bool AdIDs::HasValue(const std::string& field) {
    return !field.empty() || given.contains(&field);
}

std::string AdIDs::AdmobBannerID;
std::string AdIDs::AdmobInterID;
std::string AdIDs::LeadboltAppTrackerID;
std::string AdIDs::HeyZapPublisherKey;
std::string AdIDs::FlurryID;
std::string AdIDs::PackageName;
std::string AdIDs::GoogleAnalyticsID;
std::string AdIDs::AppName;
std::string AdIDs::AppBundleID;
std::string AdIDs::UnityAdID;
std::string AdIDs::StartAppID;
// Empty like the rest until Register runs; code that reads it earlier finds no passphrase.
std::string AdIDs::Cipher_Passwords;
std::string AdIDs::ShowNewVersionDialog;
std::string AdIDs::ShowMiniAdIconOnGameStart;
std::string AdIDs::LoadingWaitTimeOnGameStart;
std::string AdIDs::ForceDownloadNewGameOnCancelButtonClick;
std::string AdIDs::EnableDelayForbuttonsOnDialogs;
std::string AdIDs::EnableDelayForLevelSelectionLoadingPanel;
std::string AdIDs::ShowBigBannerOnGameStart;
std::string AdIDs::ShowBigBannerOnMainMenu;
std::string AdIDs::AdMobAppID;
std::string AdIDs::_bannerAdUnitId;
std::string AdIDs::_bannerAdUnit2Id;
std::string AdIDs::_BigBannerAdUnitId;
std::string AdIDs::_interstitialOnSelectionId;
std::string AdIDs::_interstitialOnGpEndId;
std::string AdIDs::_interstitialOnExit;
std::string AdIDs::_VideoOnRewardId;
std::string AdIDs::_NativeAdID;
std::string AdIDs::_AdcolonyAppID_Android;
std::string AdIDs::_AdcolonyBannerID;
std::string AdIDs::_AdcolonyInterstitialID;
std::string AdIDs::_AdcolonyRewardedVideoID;
std::string AdIDs::_LevelSelectionId;
std::string AdIDs::_ModeSelectionId;
std::string AdIDs::_SingleVSMultiplayerId;
std::string AdIDs::_SnapAndroidAppID;

// Each name is the qualified class name, a dot and the field's exact spelling, underscores and
// capitals included. The strings are typed by hand and the compiler cannot check them against the
// fields, so renaming a field means changing its string as well.
void AdIDs::Register() {
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.AdmobBannerID", &AdmobBannerID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.AdmobInterID", &AdmobInterID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.LeadboltAppTrackerID",
                                         &LeadboltAppTrackerID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.HeyZapPublisherKey", &HeyZapPublisherKey);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.FlurryID", &FlurryID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.PackageName", &PackageName);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.GoogleAnalyticsID", &GoogleAnalyticsID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.AppName", &AppName);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.AppBundleID", &AppBundleID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.UnityAdID", &UnityAdID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.StartAppID", &StartAppID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.Cipher_Passwords", &Cipher_Passwords);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.ShowNewVersionDialog",
                                         &ShowNewVersionDialog);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.ShowMiniAdIconOnGameStart",
                                         &ShowMiniAdIconOnGameStart);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.LoadingWaitTimeOnGameStart",
                                         &LoadingWaitTimeOnGameStart);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.ForceDownloadNewGameOnCancelButtonClick",
                                         &ForceDownloadNewGameOnCancelButtonClick);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.EnableDelayForbuttonsOnDialogs",
                                         &EnableDelayForbuttonsOnDialogs);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.EnableDelayForLevelSelectionLoadingPanel",
                                         &EnableDelayForLevelSelectionLoadingPanel);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.ShowBigBannerOnGameStart",
                                         &ShowBigBannerOnGameStart);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.ShowBigBannerOnMainMenu",
                                         &ShowBigBannerOnMainMenu);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs.AdMobAppID", &AdMobAppID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._bannerAdUnitId", &_bannerAdUnitId);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._bannerAdUnit2Id", &_bannerAdUnit2Id);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._BigBannerAdUnitId", &_BigBannerAdUnitId);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._interstitialOnSelectionId",
                                         &_interstitialOnSelectionId);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._interstitialOnGpEndId",
                                         &_interstitialOnGpEndId);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._interstitialOnExit",
                                         &_interstitialOnExit);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._VideoOnRewardId", &_VideoOnRewardId);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._NativeAdID", &_NativeAdID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._AdcolonyAppID_Android",
                                         &_AdcolonyAppID_Android);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._AdcolonyBannerID", &_AdcolonyBannerID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._AdcolonyInterstitialID",
                                         &_AdcolonyInterstitialID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._AdcolonyRewardedVideoID",
                                         &_AdcolonyRewardedVideoID);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._LevelSelectionId", &_LevelSelectionId);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._ModeSelectionId", &_ModeSelectionId);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._SingleVSMultiplayerId",
                                         &_SingleVSMultiplayerId);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::AdIDs._SnapAndroidAppID", &_SnapAndroidAppID);
    // Registered under the class name without a field, so the registry can reset the whole table
    // in one step. The fuzz targets call the same method directly.
    engine::TypeRegistry::RegisterReset("VeyAdSdk::AdIDs", &ResetForTests);
    // Loaded here and not in the field's definition, so the settings are read when the types are
    // registered and not during static initialisation, whose order across source files is not
    // fixed.
    Cipher_Passwords = Passphrase();
}

void AdIDs::ResetForTests() {
    given.clear();
    AdmobBannerID.clear();
    AdmobInterID.clear();
    LeadboltAppTrackerID.clear();
    HeyZapPublisherKey.clear();
    FlurryID.clear();
    PackageName.clear();
    GoogleAnalyticsID.clear();
    AppName.clear();
    AppBundleID.clear();
    UnityAdID.clear();
    StartAppID.clear();
    Cipher_Passwords = Passphrase();
    ShowNewVersionDialog.clear();
    ShowMiniAdIconOnGameStart.clear();
    LoadingWaitTimeOnGameStart.clear();
    ForceDownloadNewGameOnCancelButtonClick.clear();
    EnableDelayForbuttonsOnDialogs.clear();
    EnableDelayForLevelSelectionLoadingPanel.clear();
    ShowBigBannerOnGameStart.clear();
    ShowBigBannerOnMainMenu.clear();
    AdMobAppID.clear();
    _bannerAdUnitId.clear();
    _bannerAdUnit2Id.clear();
    _BigBannerAdUnitId.clear();
    _interstitialOnSelectionId.clear();
    _interstitialOnGpEndId.clear();
    _interstitialOnExit.clear();
    _VideoOnRewardId.clear();
    _NativeAdID.clear();
    _AdcolonyAppID_Android.clear();
    _AdcolonyBannerID.clear();
    _AdcolonyInterstitialID.clear();
    _AdcolonyRewardedVideoID.clear();
    _LevelSelectionId.clear();
    _ModeSelectionId.clear();
    _SingleVSMultiplayerId.clear();
    _SnapAndroidAppID.clear();
}

}  // namespace VeyAdSdk
