#include "kit/ads/SimulatedAdViews.h"

#include <algorithm>
#include <cmath>

SimulatedAdViews& SimulatedAdViews::Instance() {
    static SimulatedAdViews views;
    return views;
}

void SimulatedAdViews::Shown(Kind kind, const std::string& adUnitId) {
    waiting.push_back({++lastId, kind, adUnitId, 0});
}

void SimulatedAdViews::Next() {
    if (waiting.empty())
        return;
    showing = waiting.front();
    waiting.erase(waiting.begin());
}

void SimulatedAdViews::Advance(double seconds) {
    if (!showing)
        Next();
    if (!showing)
        return;
    showing->shownFor += seconds;
    if (showing->kind == Kind::RewardedVideo && showing->shownFor >= kRewardedSeconds) {
        showing.reset();
        Next();
    }
}

void SimulatedAdViews::Close(int id) {
    if (!showing || showing->id != id || showing->kind != Kind::Interstitial)
        return;
    showing.reset();
    Next();
}

void SimulatedAdViews::ResetForTests() {
    showing.reset();
    waiting.clear();
}

engine::UiRect SimulatedAdViews::BannerRect(const SimulatedAdSdk::BannerView& banner) {
    using Position = AdMediationSdk::AdPosition;
    constexpr float kWidth = engine::UiRect::kReferenceWidth;
    if (banner.maxSize == AdMediationSdk::MaxAdSize::Width300Height250)
        return kMediumRectangleRect;
    // The requested side is kept; the row is always the strip the layouts leave free at the
    // bottom, since the top of every screen holds the HUD's bars, clock and counters.
    const float w = kBannerSize.x;
    float x = kWidth / 2;
    switch (banner.position) {
        case Position::TopLeft:
        case Position::BottomLeft:
            x = w / 2;
            break;
        case Position::TopRight:
        case Position::BottomRight:
            x = kWidth - w / 2;
            break;
        default:
            break;
    }
    return {{x, kBannerStripTop + kBannerSize.y / 2, 0}, kBannerSize};
}

engine::OverlayViews::View SimulatedAdViews::ViewOf(const FullScreen& ad) const {
    engine::OverlayViews::View view;
    view.id = ad.id;
    view.kind = engine::OverlayViews::Kind::FullScreen;
    view.rect = {{engine::UiRect::kReferenceWidth / 2, engine::UiRect::kReferenceHeight / 2, 0},
                 {engine::UiRect::kReferenceWidth, engine::UiRect::kReferenceHeight, 0}};
    view.shownFor = ad.shownFor;
    if (ad.kind == Kind::Interstitial) {
        view.title = "Advertisement";
        view.detail = ad.adUnitId;
        view.closeControl = kCloseRect;
    } else {
        const int left = static_cast<int>(std::ceil(std::max(kRewardedSeconds - ad.shownFor, 0.0)));
        view.title = "Rewarded video";
        view.detail = ad.adUnitId + "  -  reward in " + std::to_string(left) + " s";
    }
    return view;
}

std::vector<engine::OverlayViews::View> SimulatedAdViews::Views() const {
    std::vector<engine::OverlayViews::View> views;
    if (const SimulatedAdSdk* sdk = SimulatedAdSdk::Installed()) {
        for (const SimulatedAdSdk::BannerView& banner : sdk->VisibleBanners()) {
            engine::OverlayViews::View view;
            view.rect = BannerRect(banner);
            view.title = "Ad";
            view.detail = banner.adUnitId;
            views.push_back(std::move(view));
        }
    }
    if (showing)
        views.push_back(ViewOf(*showing));
    return views;
}
