#include "frontend/FeedbackSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace {

constexpr std::string_view kArcPrefix = "damage_arc_";
constexpr int kSixteenths = 16;

// A picture from the alpha each pixel gets from its offsets (-1..1, y down) from the centre.
template <class Alpha>
FeedbackSprites::Picture White(int side, Alpha alpha) {
    FeedbackSprites::Picture p{side, std::vector<std::uint8_t>(static_cast<size_t>(side) * side * 4)};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (x + 0.5f) / side * 2 - 1;
            const float dy = (y + 0.5f) / side * 2 - 1;
            const float a = std::clamp(alpha(dx, dy), 0.0f, 1.0f);
            std::uint8_t* px = &p.rgba[(static_cast<size_t>(y) * side + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
        }
    }
    return p;
}

// 1 inside a band of half-width `half` round `edge`, fading over a pixel's worth `soft`.
float Band(float distance, float edge, float half, float soft) {
    return std::clamp((half - std::abs(distance - edge)) / soft + 0.5f, 0.0f, 1.0f);
}

}  // namespace

std::optional<FeedbackSprites::Picture> FeedbackSprites::Draw(const std::string& name) {
    if (name == "hitmarker")
        return HitMarker();
    if (!name.starts_with(kArcPrefix) || name.size() == kArcPrefix.size() ||
        name.size() > kArcPrefix.size() + 2)
        return std::nullopt;
    int sixteenth = 0;
    for (char c : name.substr(kArcPrefix.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        sixteenth = sixteenth * 10 + (c - '0');
    }
    if (sixteenth >= kSixteenths)
        return std::nullopt;
    return DamageArc(sixteenth);
}

FeedbackSprites::Picture FeedbackSprites::HitMarker() {
    // Four diagonal ticks in the outer half, clear of the crosshair they are drawn round.
    constexpr int kSide = 64;
    return White(kSide, [](float dx, float dy) {
        const float along = (std::abs(dx) + std::abs(dy)) / std::numbers::sqrt2_v<float>;
        const float across = std::abs(std::abs(dx) - std::abs(dy)) / std::numbers::sqrt2_v<float>;
        if (along < 0.45f || along > 0.95f)
            return 0.0f;
        return Band(across, 0, 0.07f, 2.0f / kSide);
    });
}

FeedbackSprites::Picture FeedbackSprites::DamageArc(int sixteenth) {
    constexpr int kSide = 256;
    const float centre = 2 * std::numbers::pi_v<float> * static_cast<float>(sixteenth) / kSixteenths;
    return White(kSide, [centre](float dx, float dy) {
        // Clockwise from the top, as the screen shows it.
        const float angle = std::atan2(dx, -dy);
        // The angle between them, 0..pi: the two may lie more than a turn apart.
        constexpr float kTurn = 2 * std::numbers::pi_v<float>;
        float off = std::fmod(std::abs(angle - centre), kTurn);
        off = std::min(off, kTurn - off);
        const float halfWidth = 0.45f;  // about 50 degrees in all
        if (off > halfWidth)
            return 0.0f;
        const float taper = 1 - off / halfWidth;  // thickest in the middle
        const float d = std::sqrt(dx * dx + dy * dy);
        return Band(d, 0.88f, 0.02f + 0.05f * taper, 2.0f / kSide) * std::sqrt(taper);
    });
}
