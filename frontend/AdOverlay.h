#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/UiLayout.h"
#include "kit/ads/SimulatedAdSdk.h"

class Painter2D;

/// What the simulated ad SDK shows on the screen: its visible banners at their positions and
/// sizes with their unit identifiers, an interstitial as a full-screen overlay with a close
/// control, a rewarded video as a short countdown. Full-screen ads are seen in the trace
/// (the SDK's "ShowInterstitial" / "ShowRewardedVideo" calls that showed one).
class AdOverlay {
  public:
    enum class Kind { Interstitial, RewardedVideo };

    static constexpr double kRewardedSeconds = 5;
    /// Runs nobody watches (scenarios) close interstitials by themselves after this.
    static constexpr double kUnattendedCloseSeconds = 2;
    /// The close control in the reference frame.
    static constexpr engine::UiRect kCloseRect{{1220, 60, 0}, {72, 72, 0}};

    struct FullScreen {
        Kind kind = Kind::Interstitial;
        std::string adUnitId;
        double shownFor = 0;
    };

    explicit AdOverlay(bool unattended) : unattended(unattended) {}

    /// Reads the trace entries added since the last call and moves the clocks on by `dt`.
    void Update(const std::vector<nlohmann::json>& trace, double dt);
    /// The full-screen ad on top, if any.
    const std::optional<FullScreen>& Showing() const { return showing; }
    /// A click while a full-screen ad shows goes to it (true), never to the game; its close
    /// control closes an interstitial.
    bool Click(const UiLayout& layout, float x, float y);
    /// Escape closes an interstitial; true when it did.
    bool Back();

    void Draw(Painter2D& painter, const UiLayout& layout,
              const std::vector<SimulatedAdSdk::BannerView>& banners) const;
    /// Where a banner sits, in the reference frame.
    static engine::UiRect BannerRect(const SimulatedAdSdk::BannerView& banner);

  private:
    void Next();

    bool unattended;
    size_t traceRead = 0;
    std::optional<FullScreen> showing;
    std::vector<FullScreen> waiting;
};
