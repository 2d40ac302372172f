#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The ad-mediation SDK as the game sees it: banners, interstitials and rewarded videos by
/// ad-unit identifier, start-up, and an "initialised" notification. Two real implementations:
/// SimulatedAdSdk (desktop, headless, tests) and the phone build's bridge to the published SDK.
/// Nothing here reports a failure: an empty or unknown unit, or an ad that is not ready, is
/// the SDK's own concern. Main thread only.
class AdMediationSdk {
  public:
    /// The SDK's screen positions for banners.
    enum class AdPosition {
        TopLeft,
        TopCenter,
        TopRight,
        Centered,
        BottomLeft,
        BottomCenter,
        BottomRight
    };
    /// The SDK's maximum banner sizes (the two this game uses).
    enum class MaxAdSize { Width320Height50, Width300Height250 };

    /// What the SDK is started with; the manager component builds it (AdSdkManager).
    struct SdkConfiguration {
        std::string adUnitId;
    };

    using InitializedListener = std::function<void(const std::string& adUnitId)>;

    /// Latitude and longitude that mean "no location".
    static constexpr double kNoLocation = 99999;

    virtual ~AdMediationSdk() = default;

    /// The installed SDK; a SimulatedAdSdk until something else is installed.
    static AdMediationSdk& Current();
    /// Installs `sdk` as the current one; nullptr puts a fresh SimulatedAdSdk back.
    static void Install(std::unique_ptr<AdMediationSdk> sdk);
    /// Registers the reset that puts a fresh simulated SDK back (tests, scenario restarts).
    static void Register();

    virtual void RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize maxSize,
                               const std::string& keywords,
                               const std::string& userDataKeywords) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                     const std::string& userDataKeywords) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void RequestRewardedVideo(const std::string& adUnitId,
                                      const std::vector<std::string>& mediationSettings,
                                      const std::string& keywords,
                                      const std::string& userDataKeywords, double latitude,
                                      double longitude, const std::string& customerId) = 0;
    virtual void ShowRewardedVideo(const std::string& adUnitId, const std::string& customData) = 0;

    virtual bool IsSdkInitialized() const = 0;
    /// Starts the SDK; the "initialised" notification follows on a later frame.
    virtual void InitializeSdk(const SdkConfiguration& configuration) = 0;
    virtual void LoadPluginsForAdUnits(const std::vector<std::string>& bannerAdUnits,
                                       const std::vector<std::string>& interstitialAdUnits,
                                       const std::vector<std::string>& rewardedVideoAdUnits) = 0;
    /// `listener` gets every later "initialised" notification. Listeners stay for the process:
    /// one that belongs to a scene object must check through a handle that it still exists.
    virtual void AddInitializedListener(InitializedListener listener) = 0;

    /// The Android bridge's "application opened" report.
    virtual void ReportApplicationOpen(const std::string& storeId) = 0;

    /// Delivers the notifications that are due, on the main thread. The manager component
    /// (AdSdkManager) calls it once per frame with the engine's real time.
    virtual void Tick(double realTime) = 0;

    /// Trace texts: "top_left" ... "bottom_right"; "320x50", "300x250".
    static const char* PositionName(AdPosition position);
    static const char* SizeName(MaxAdSize size);
};
