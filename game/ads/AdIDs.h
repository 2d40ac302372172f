#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace VeyAdSdk {

/// The advertising identifiers and remote switches, filled by the configuration readers and
/// read by the start screen, the menus, the dialogs and the placement wrapper. Switches are
/// texts that count as on only when exactly "1". The fields are plain texts (the type registry
/// holds those), so "no value yet" is kept apart from a configuration's "": a reader stores
/// through Set, and HasValue tells a field a configuration gave, even as "", from one that
/// was never given.
class AdIDs {
  public:
    /// Stores a value a configuration gave; the empty text counts as given.
    static void Set(std::string& field, std::string value);
    /// True when `field` (one of the fields below) holds a value: one a reader stored, the
    /// empty text included, or any non-empty text put there otherwise (scene data, tests).
    static bool HasValue(const std::string& field);

    /// The length of the configuration passphrase the game's cipher takes.
    static constexpr std::size_t kPassphraseLength = 16;
    /// True for a passphrase the game takes: kPassphraseLength printable ASCII characters.
    static bool IsGoodPassphrase(std::string_view passphrase);

    // The names are the design's own, leading underscores included.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    static std::string AdmobBannerID;
    static std::string AdmobInterID;
    static std::string LeadboltAppTrackerID;
    static std::string HeyZapPublisherKey;
    static std::string FlurryID;
    static std::string PackageName;
    static std::string GoogleAnalyticsID;
    static std::string AppName;
    static std::string AppBundleID;
    static std::string UnityAdID;
    static std::string StartAppID;
    /// The passphrase of the encrypted local copy: the build setting "config_passphrase".
    /// A secret: never log it.
    static std::string Cipher_Passwords;
    static std::string ShowNewVersionDialog;
    static std::string ShowMiniAdIconOnGameStart;
    static std::string LoadingWaitTimeOnGameStart;
    static std::string ForceDownloadNewGameOnCancelButtonClick;
    static std::string EnableDelayForbuttonsOnDialogs;
    static std::string EnableDelayForLevelSelectionLoadingPanel;
    static std::string ShowBigBannerOnGameStart;
    static std::string ShowBigBannerOnMainMenu;
    static std::string AdMobAppID;
    static std::string _bannerAdUnitId;
    static std::string _bannerAdUnit2Id;
    static std::string _BigBannerAdUnitId;
    static std::string _interstitialOnSelectionId;
    static std::string _interstitialOnGpEndId;
    static std::string _interstitialOnExit;
    static std::string _VideoOnRewardId;
    static std::string _NativeAdID;
    static std::string _AdcolonyAppID_Android;
    static std::string _AdcolonyBannerID;
    static std::string _AdcolonyInterstitialID;
    static std::string _AdcolonyRewardedVideoID;
    static std::string _LevelSelectionId;
    static std::string _ModeSelectionId;
    static std::string _SingleVSMultiplayerId;
    static std::string _SnapAndroidAppID;
    // NOLINTEND(bugprone-reserved-identifier)

    /// Registers every field as "VeyAdSdk::AdIDs.<field>" and the reset of the table;
    /// takes the passphrase from the settings.
    static void Register();
    /// Every field back to its start value (the passphrase from the settings).
    static void ResetForTests();

  private:
    // The fields a reader has stored into since the last reset.
    static std::unordered_set<const std::string*> given;
};

}  // namespace VeyAdSdk
