#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ads/AdMediationSdk.h"

/// The ad-mediation SDK of desktop, headless and test runs. Ads "load" after a short delay of
/// engine real time (World::RealTime), so pausing the game does not hold them up:
/// - a banner is visible once it has loaded and while it is shown (a request shows it);
/// - an interstitial or rewarded video is ready once loaded; showing a ready one counts as
///   shown and it is no longer ready; showing one that is not ready is recorded as not shown;
/// - the "initialised" notification goes out from Tick once its delay has passed.
/// Every call is recorded in the trace as kind "sdk" with `call` and `unit`. The delays come
/// from the settings below, read when the request is made.
class SimulatedAdSdk : public AdMediationSdk {
  public:
    static constexpr std::string_view kBannerLoadSecondsKey = "sdk_banner_load_seconds";
    static constexpr std::string_view kInterstitialLoadSecondsKey = "sdk_interstitial_load_seconds";
    static constexpr std::string_view kRewardedVideoLoadSecondsKey =
        "sdk_rewarded_video_load_seconds";
    static constexpr std::string_view kInitSecondsKey = "sdk_init_seconds";
    static constexpr double kDefaultBannerLoadSeconds = 0.5;
    static constexpr double kDefaultInterstitialLoadSeconds = 1.0;
    static constexpr double kDefaultRewardedVideoLoadSeconds = 1.0;
    static constexpr double kDefaultInitSeconds = 0.5;

    /// A banner as the window draws it.
    struct BannerView {
        std::string adUnitId;
        AdPosition position = AdPosition::TopLeft;
        MaxAdSize maxSize = MaxAdSize::Width320Height50;
    };

    /// The installed SDK when it is the simulated one, else null.
    static SimulatedAdSdk* Installed();

    void RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize maxSize,
                       const std::string& keywords, const std::string& userDataKeywords) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    void RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                             const std::string& userDataKeywords) override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void RequestRewardedVideo(const std::string& adUnitId,
                              const std::vector<std::string>& mediationSettings,
                              const std::string& keywords, const std::string& userDataKeywords,
                              double latitude, double longitude,
                              const std::string& customerId) override;
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& customData) override;

    bool IsSdkInitialized() const override { return initialized; }
    void InitializeSdk(const SdkConfiguration& configuration) override;
    void LoadPluginsForAdUnits(const std::vector<std::string>& bannerAdUnits,
                               const std::vector<std::string>& interstitialAdUnits,
                               const std::vector<std::string>& rewardedVideoAdUnits) override;
    void AddInitializedListener(InitializedListener listener) override;
    void ReportApplicationOpen(const std::string& storeId) override;
    void Tick(double realTime) override;

    // --- queries (tests, the window) ---------------------------------------

    bool HasBanner(const std::string& adUnitId) const;
    /// Requested, loaded and shown.
    bool IsBannerVisible(const std::string& adUnitId) const;
    std::vector<BannerView> VisibleBanners() const;
    int32_t BannerRequestCount(const std::string& adUnitId) const;
    bool IsInterstitialReady(const std::string& adUnitId) const;
    int32_t InterstitialShownCount(const std::string& adUnitId) const;
    int32_t InterstitialRequestCount(const std::string& adUnitId) const;
    bool IsRewardedVideoReady(const std::string& adUnitId) const;
    int32_t RewardedVideoShownCount(const std::string& adUnitId) const;
    int32_t RewardedVideoRequestCount(const std::string& adUnitId) const;
    /// An "initialised" notification is waiting for its delay.
    bool IsInitializationPending() const { return initDueAt.has_value(); }

  private:
    struct Banner {
        AdPosition position = AdPosition::TopLeft;
        MaxAdSize maxSize = MaxAdSize::Width320Height50;
        double loadedAt = 0;
        bool shown = true;
    };
    // An interstitial or a rewarded video.
    struct FullScreenAd {
        std::optional<double> readyAt;  // loading or ready; nothing once shown
        int32_t requests = 0;
        int32_t shown = 0;
    };

    static double Now();
    /// A delay setting: a number of seconds >= 0, else the default (reported once per key).
    double DelaySetting(std::string_view key, double fallback);
    void Load(std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId,
              std::string_view delayKey, double fallback);
    bool IsReady(const std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId) const;
    bool Show(std::map<std::string, FullScreenAd>& ads, const std::string& adUnitId);

    std::map<std::string, Banner> banners;
    std::map<std::string, int32_t> bannerRequests;
    std::map<std::string, FullScreenAd> interstitials;
    std::map<std::string, FullScreenAd> rewardedVideos;
    std::vector<InitializedListener> initializedListeners;
    std::optional<double> initDueAt;
    std::string initAdUnitId;
    bool initialized = false;
    std::set<std::string, std::less<>> reportedSettings;
};
