/*
 * Turns the ad SDK's trace entries into a queue of full-screen ads, shows them one at a time and
 * draws them over the banners. Update reads new entries into `waiting`, and Next moves the front
 * one into `showing`. A click, Escape or the clock in Update clears `showing` and calls Next
 * again. Draw changes nothing and gets the banners from its caller.
 */
#include "frontend/AdOverlay.h"

#include <cmath>

#include "frontend/Painter2D.h"

void AdOverlay::Update(const std::vector<nlohmann::json>& trace, double dt) {
    if (traceRead > trace.size())
        traceRead = 0;  // the trace was cleared (a restart)
    for (; traceRead < trace.size(); ++traceRead) {
        const nlohmann::json& entry = trace[traceRead];
        if (entry.value("kind", "") != "sdk" || !entry.value("shown", false))
            continue;
        const std::string call = entry.value("call", "");
        if (call != "ShowInterstitial" && call != "ShowRewardedVideo")
            continue;
        waiting.push_back({call == "ShowInterstitial" ? Kind::Interstitial : Kind::RewardedVideo,
                           entry.value("unit", ""), 0});
    }
    if (!showing)
        Next();
    if (!showing)
        return;
    // An ad taken from the queue just above gets the whole `dt` at once, so its clock starts at
    // `dt`, not 0.
    showing->shownFor += dt;
    const bool rewardedDone =
        showing->kind == Kind::RewardedVideo && showing->shownFor >= kRewardedSeconds;
    const bool nobodyCloses = unattended && showing->kind == Kind::Interstitial &&
                              showing->shownFor >= kUnattendedCloseSeconds;
    // At most one ad ends per call. The one that follows starts at 0 and gets none of the time
    // left over.
    if (rewardedDone || nobodyCloses) {
        showing.reset();
        Next();
    }
}

// Call it only with `showing` empty, as it overwrites it. With nothing waiting, `showing` stays
// empty.
void AdOverlay::Next() {
    if (waiting.empty())
        return;
    showing = waiting.front();
    waiting.erase(waiting.begin());
}

bool AdOverlay::Click(const UiLayout& layout, float x, float y) {
    if (!showing)
        return false;
    // A rewarded video has no close control: the click is swallowed and the countdown goes on.
    if (showing->kind == Kind::Interstitial && layout.Place(kCloseRect).Contains(x, y)) {
        showing.reset();
        Next();
    }
    return true;
}

// During a rewarded video this returns false and the ad stays up.
bool AdOverlay::Back() {
    if (!showing || showing->kind != Kind::Interstitial)
        return false;
    showing.reset();
    Next();
    return true;
}

// Finds the centre one axis at a time, starting from the middle of the frame. In the 1280×720
// frame a 320×50 banner at BottomRight gets x = 1280 - 160 = 1120 and y = 720 - 25 = 695.
engine::UiRect AdOverlay::BannerRect(const SimulatedAdSdk::BannerView& banner) {
    using Position = AdMediationSdk::AdPosition;
    const bool big = banner.maxSize == AdMediationSdk::MaxAdSize::Width300Height250;
    const float w = big ? 300 : 320;
    const float h = big ? 250 : 50;
    float x = UiLayout::kReferenceWidth / 2;
    float y = UiLayout::kReferenceHeight / 2;
    switch (banner.position) {
        case Position::TopLeft:
        case Position::BottomLeft:
            x = w / 2;
            break;
        case Position::TopRight:
        case Position::BottomRight:
            x = UiLayout::kReferenceWidth - w / 2;
            break;
        // The centred positions keep the middle x set above.
        default:
            break;
    }
    switch (banner.position) {
        case Position::TopLeft:
        case Position::TopCenter:
        case Position::TopRight:
            y = h / 2;
            break;
        case Position::BottomLeft:
        case Position::BottomCenter:
        case Position::BottomRight:
            y = UiLayout::kReferenceHeight - h / 2;
            break;
        default:
            break;
    }
    return {{x, y, 0}, {w, h, 0}};
}

void AdOverlay::Draw(Painter2D& painter, const UiLayout& layout,
                     const std::vector<SimulatedAdSdk::BannerView>& banners) const {
    const float s = layout.UniformScale();
    for (const SimulatedAdSdk::BannerView& banner : banners) {
        const UiLayout::PixelRect r = layout.Place(BannerRect(banner));
        painter.Rect(r, {0.97f, 0.93f, 0.55f, 0.95f});
        painter.Outline(r, {0.35f, 0.3f, 0.1f, 1}, std::max(1.0f, 2 * s));
        painter.Text("Ad  " + banner.adUnitId, r, 16 * s, {0.2f, 0.17f, 0.05f, 1});
    }
    if (!showing)
        return;
    // Painted after the banners, so a full-screen ad covers them.
    const UiLayout::PixelRect screen =
        layout.Place({{640, 360, 0}, {UiLayout::kReferenceWidth, UiLayout::kReferenceHeight, 0}});
    painter.Rect(screen, {0.05f, 0.06f, 0.1f, 0.96f});
    const UiLayout::PixelRect title = layout.Place({{640, 300, 0}, {900, 80, 0}});
    const UiLayout::PixelRect unit = layout.Place({{640, 380, 0}, {900, 50, 0}});
    const engine::Color white{1, 1, 1, 1};
    if (showing->kind == Kind::Interstitial) {
        painter.Text("Advertisement", title, 48 * s, white);
        painter.Text(showing->adUnitId, unit, 22 * s, {0.7f, 0.75f, 0.85f, 1});
        const UiLayout::PixelRect close = layout.Place(kCloseRect);
        painter.Rect(close, {0.8f, 0.2f, 0.2f, 1});
        painter.Text("X", close, 36 * s, white);
    } else {
        // Rounded up, so 1.2 s into a 5 s video the text says 4, and it reaches 0 only when the
        // time is over.
        const int left =
            static_cast<int>(std::ceil(std::max(kRewardedSeconds - showing->shownFor, 0.0)));
        painter.Text("Rewarded video", title, 48 * s, white);
        painter.Text(showing->adUnitId + "  -  reward in " + std::to_string(left) + " s", unit,
                     22 * s, {0.7f, 0.75f, 0.85f, 1});
    }
}
