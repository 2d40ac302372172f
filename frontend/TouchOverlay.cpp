#include "frontend/TouchOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "frontend/Painter2D.h"
#include "frontend/TextureCache.h"
#include "frontend/TouchInput.h"

namespace {

constexpr int kSide = 128;

// A white picture whose alpha at each pixel `alpha` gives from the distance to the centre
// (0 centre, 1 the inscribed circle) and the width of one pixel in those units.
template <class Alpha>
GLuint Round(Alpha alpha) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    const float pixel = 2.0f / kSide;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = (x + 0.5f) * pixel - 1;
            const float dy = (y + 0.5f) * pixel - 1;
            const float a = std::clamp(alpha(std::sqrt(dx * dx + dy * dy), pixel), 0.0f, 1.0f);
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    return TextureCache::Upload(kSide, kSide, rgba.data());
}

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

UiLayout::PixelRect Around(float x, float y, float radius) {
    return {x - radius, y - radius, 2 * radius, 2 * radius};
}

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kShade{0.05f, 0.07f, 0.1f, 1};
constexpr engine::Color kFireRed{0.62f, 0.1f, 0.06f, 1};

}  // namespace

TouchOverlay::TouchOverlay()
    : disc(Round([](float d, float pixel) { return (1 - d) / pixel; })),
      ring(Round([](float d, float pixel) {
          // A band 6 % of the radius wide just inside the rim, edges a pixel soft.
          return std::min((1 - d) / pixel, (d - 0.88f) / pixel);
      })) {}

TouchOverlay::~TouchOverlay() {
    glDeleteTextures(1, &disc);
    glDeleteTextures(1, &ring);
}

void TouchOverlay::DrawStick(Painter2D& painter, const UiLayout::PixelRect& rect, float x,
                             float y, bool held) const {
    const float radius = std::min(rect.width, rect.height) / 2;
    const float cx = rect.x + rect.width / 2;
    const float cy = rect.y + rect.height / 2;
    painter.Picture(Around(cx, cy, radius), disc, WithAlpha(kShade, 0.3f));
    painter.Picture(Around(cx, cy, radius), ring, WithAlpha(kWhite, 0.55f));
    // The knob travels until its edge meets the ring.
    const float knob = radius * 0.42f;
    const float reach = radius - knob;
    const float kx = cx + x * reach;
    const float ky = cy - y * reach;
    painter.Picture(Around(kx, ky, knob), disc, WithAlpha(kWhite, held ? 0.8f : 0.5f));
    painter.Picture(Around(kx, ky, knob), ring, WithAlpha(kShade, 0.35f));
}

void TouchOverlay::Draw(Painter2D& painter, const TouchInput& touch, float uniformScale) const {
    using Action = TouchControls::Action;
    const auto [stickX, stickY] = touch.Stick();
    for (const TouchControls::Control& c : touch.Controls()) {
        const bool held = touch.Held(c.action);
        if (c.action == Action::Aim)
            continue;
        if (c.action == Action::Move) {
            DrawStick(painter, c.rect, stickX, stickY, held);
            continue;
        }
        const float radius = std::min(c.rect.width, c.rect.height) / 2;
        const UiLayout::PixelRect round = Around(c.CentreX(), c.CentreY(), radius);
        const engine::Color fill = c.action == Action::Fire ? kFireRed : kShade;
        painter.Picture(round, disc, WithAlpha(fill, held ? 0.9f : 0.6f));
        painter.Picture(round, ring, WithAlpha(kWhite, held ? 1.0f : 0.75f));
        if (!c.label.empty()) {
            const float pixels = std::max(11.0f, (c.action == Action::Fire ? 26.0f : 14.0f) *
                                                     uniformScale);
            painter.Text(c.label, round, pixels, kWhite);
        }
    }
}
