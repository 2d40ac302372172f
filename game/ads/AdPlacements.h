#pragma once

#include <string>

#include "kit/ads/AdMediationSdk.h"

/// The one static class through which the game shows and hides banners, shows interstitials
/// and requests rewarded videos. None of the operations returns a result or reports a failure.
///
/// The identifiers are copied from VeyAdSdk::AdIDs once, at the first use of the class (any
/// operation, Id() or EnsureInitialised()); later changes of AdIDs do not reach them. Code that
/// reads an identifier field before any operation has run reads it through Id().
class AdPlacements {
  public:
    using AdPosition = AdMediationSdk::AdPosition;

    // The names are the design's own, leading underscores included.
    // NOLINTBEGIN(bugprone-reserved-identifier)
    static bool bannerInit;
    static bool banner2Init;
    static bool BigbannerInit;
    static std::string _bannerAdUnitId;
    static std::string _bannerAdUnitId2;
    static std::string _BigBannerAdUnitId;
    static std::string _interstitialOnStartId;
    static std::string _interstitialOnSelectionId;
    static std::string _interstitialOnGpEndId;
    static std::string _interstitialOnExit;
    static std::string _AdcolonyAppID_Android;
    static std::string _AdcolonyBannerID;
    static std::string _AdcolonyInterstitialID;
    static std::string _AdcolonyRewardedVideoID;
    static std::string _LevelSelectionId;
    static std::string _ModeSelectionId;
    static std::string _SingleVSMultiplayerId;
    static std::string _SnapAndroidAppID;
    static std::string _interstitialOnPause;
    static std::string _VideoOnRewardId;
    static std::string _NativeAdID;
    static std::string _UnityAdID;
    static std::string _HeyZappVideoRewardId;
    static std::string _interstitialOnExtra1;
    static std::string _interstitialOnExtra2;
    static std::string _interstitialOnExtra3;
    static std::string _interstitialOnExtra4;
    static std::string _interstitialOnDefault;
    static std::string _locDefault;
    static std::string _locMainMenuScene;
    static std::string _locSelectionScene;
    static std::string _locGameOver;
    static std::string _locGamePause;
    static std::string _locGameExit;
    static std::string _locExtra1;
    static std::string _locExtra2;
    static std::string _locExtra3;
    static std::string _locExtra4;
    // NOLINTEND(bugprone-reserved-identifier)

    static void initBanner(const std::string& adUnitId, AdPosition position);
    static void initBanner2(const std::string& adUnitId, AdPosition position);
    /// Always requests _BigBannerAdUnitId; the argument is ignored.
    static void initBigBanner(const std::string& adUnitId, AdPosition position);
    static void showBanner();
    static void hideBanner();
    static void showBanner2();
    static void hideBanner2();
    static void showBigBanner();
    static void hideBigBanner();
    static void destroyBanner();
    static void destroyBigBanner();
    static void setBannerKeywords(const std::string& keywords);
    static void destroyAd(const std::string& adLocation);
    static void showLogs(bool enable);
    static std::string getAdPosition(const std::string& adUnitId);
    static void loadAd(const std::string& adUnitId);
    static void showAd(const std::string& adUnitId);
    static void loadRewardedVideo(const std::string& adUnitId);
    static void ShowRewardedVideo(const std::string& adUnitId);
    static void showRewardVideo(const std::string& adUnitId);
    static void initializeRewardVideo(const std::string& adUnitId);
    static void requestRewardVideo(const std::string& adUnitId);
    static void reportApplicationOpen();

    /// The first use of the class: copies the identifiers from AdIDs (once per process).
    static void EnsureInitialised();
    /// `field`, one of the identifier fields above, after the first-use copy.
    static const std::string& Id(const std::string& field);

    static void Register();
    /// Back to the state before first use: flags cleared, identifiers copied again next use.
    static void ResetForTests();

  private:
    static bool initialised;
};
