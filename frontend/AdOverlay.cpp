#include "frontend/AdOverlay.h"

#include <algorithm>

#include "frontend/Painter2D.h"

using View = engine::OverlayViews::View;

void AdOverlay::Update(double dt) {
    engine::OverlayViews::Advance(dt);
    views = engine::OverlayViews::Current();
    const View* top = FullScreen();
    if (unattended && top && top->closeControl && top->shownFor >= kUnattendedCloseSeconds)
        Close(top->id);
}

const View* AdOverlay::FullScreen() const {
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (it->kind == engine::OverlayViews::Kind::FullScreen)
            return &*it;
    }
    return nullptr;
}

bool AdOverlay::Showing() const {
    return FullScreen() != nullptr;
}

void AdOverlay::Close(int id) {
    engine::OverlayViews::Close(id);
    views = engine::OverlayViews::Current();
}

bool AdOverlay::Click(const UiLayout& layout, float x, float y) {
    const View* top = FullScreen();
    if (!top)
        return false;
    if (top->closeControl && layout.Place(*top->closeControl).Contains(x, y))
        Close(top->id);
    return true;
}

bool AdOverlay::Back() {
    const View* top = FullScreen();
    if (!top || !top->closeControl)
        return false;
    Close(top->id);
    return true;
}

namespace {

// The "Ad" badge every ad view carries, in its top-left corner.
void DrawBadge(Painter2D& painter, const UiLayout::PixelRect& at, float s) {
    const UiLayout::PixelRect badge{at.x + 4 * s, at.y + 4 * s, 34 * s, 20 * s};
    painter.Rect(badge, {0.98f, 0.75f, 0.1f, 1});
    painter.Text("Ad", badge, 15 * s, {0.1f, 0.08f, 0.02f, 1});
}

}  // namespace

void AdOverlay::Draw(Painter2D& painter, const UiLayout& layout) const {
    const float s = layout.UniformScale();
    const engine::Color white{1, 1, 1, 1};
    for (const View& view : views) {
        const UiLayout::PixelRect r = layout.Place(view.rect);
        if (view.kind == engine::OverlayViews::Kind::Banner) {
            painter.Rect(r, {0.93f, 0.95f, 0.98f, 0.97f});
            painter.Outline(r, {0.3f, 0.35f, 0.45f, 1}, std::max(1.0f, 2 * s));
            UiLayout::PixelRect line = r;
            line.x += 40 * s;
            line.width -= 44 * s;
            line.height = std::min(r.height, 50 * s);
            painter.Text("Sponsored  " + view.detail, line, 15 * s, {0.15f, 0.2f, 0.3f, 1});
            if (r.height > 120 * s) {
                // A tall rectangle shows a stand-in picture below its line.
                const UiLayout::PixelRect picture{r.x + 16 * s, r.y + 50 * s, r.width - 32 * s,
                                                  r.height - 66 * s};
                painter.Rect(picture, {0.55f, 0.68f, 0.85f, 1});
                painter.Text("Your game here", picture, 24 * s, {1, 1, 1, 1});
            }
            DrawBadge(painter, r, s);
            continue;
        }
        painter.Rect(r, {0.05f, 0.06f, 0.1f, 0.96f});
        const UiLayout::PixelRect title = layout.Place({{640, 300, 0}, {900, 80, 0}});
        const UiLayout::PixelRect detail = layout.Place({{640, 380, 0}, {900, 50, 0}});
        painter.Text(view.title, title, 48 * s, white);
        painter.Text(view.detail, detail, 22 * s, {0.7f, 0.75f, 0.85f, 1});
        DrawBadge(painter, r, s);
        if (view.closeControl) {
            const UiLayout::PixelRect close = layout.Place(*view.closeControl);
            painter.Rect(close, {0.8f, 0.2f, 0.2f, 1});
            painter.Text("X", close, 36 * s, white);
        }
    }
}
