#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/OverlayViews.h"
#include "kit/ads/SimulatedAdSdk.h"

/// What the simulated ad SDK puts on the screen, through the engine's overlay views: the
/// visible banners, each labelled as an ad with its unit identifier, in the places the
/// scenes leave for them (BannerRect), and the
/// full-screen ads it showed, one at a time in the order shown: an interstitial with a close
/// control until it is closed, a rewarded video as a countdown that ends by itself. Outlives
/// the SDK object, so an ad on the screen stays through a restart.
class SimulatedAdViews : public engine::OverlayViews::Source {
  public:
    enum class Kind { Interstitial, RewardedVideo };

    static constexpr double kRewardedSeconds = 5;
    /// The interstitial's close control.
    static constexpr engine::UiRect kCloseRect{{1220, 60, 0}, {72, 72, 0}};
    /// A standard banner keeps the 320x50 proportions of a phone banner.
    static constexpr engine::Vector3 kBannerSize{320, 50, 0};
    /// Standard banners sit in this strip along the bottom of the reference frame, which the
    /// scenes keep free of controls and HUD items.
    static constexpr float kBannerStripTop = engine::UiRect::kReferenceHeight - kBannerSize.y;
    /// The 300x250 rectangle shows beside the end-of-play and exit dialogs, right of their
    /// centred controls and below the HUD's counters.
    static constexpr engine::UiRect kMediumRectangleRect{{1120, 405, 0}, {300, 250, 0}};

    static SimulatedAdViews& Instance();

    /// The SDK showed a full-screen ad of `adUnitId`.
    void Shown(Kind kind, const std::string& adUnitId);
    /// Where a banner sits, in the reference frame.
    static engine::UiRect BannerRect(const SimulatedAdSdk::BannerView& banner);

    std::vector<engine::OverlayViews::View> Views() const override;
    void Advance(double seconds) override;
    /// Closes the interstitial on the screen when it is `id`.
    void Close(int id) override;

    void ResetForTests();

  private:
    struct FullScreen {
        int id = 0;
        Kind kind = Kind::Interstitial;
        std::string adUnitId;
        double shownFor = 0;
    };

    void Next();
    engine::OverlayViews::View ViewOf(const FullScreen& ad) const;

    std::optional<FullScreen> showing;
    std::vector<FullScreen> waiting;
    int lastId = 0;
};
