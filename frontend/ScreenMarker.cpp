#include "frontend/ScreenMarker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ScreenMarker ScreenMarker::Place(engine::Vector3 eye, engine::Quaternion eyeRotation,
                                 float verticalFov, float width, float height, Insets insets,
                                 engine::Vector3 point) {
    const engine::Vector3 local = eyeRotation.Inverse() * (point - eye);
    const float halfW = width / 2;
    const float halfH = height / 2;
    const float tanHalf = std::tan(verticalFov * std::numbers::pi_v<float> / 360);
    const float aspect = width / std::max(height, 1.0f);
    ScreenMarker marker;
    float dx, dy;
    if (local.z > 0.05f) {
        const float sx = halfW + local.x / (local.z * tanHalf * aspect) * halfW;
        const float sy = halfH - local.y / (local.z * tanHalf) * halfH;
        if (sx >= insets.left && sx <= width - insets.right && sy >= insets.top &&
            sy <= height - insets.bottom) {
            marker.x = sx;
            marker.y = sy;
            marker.inView = true;
            marker.angle = std::atan2(sy - halfH, sx - halfW);
            return marker;
        }
        dx = sx - halfW;
        dy = sy - halfH;
    } else {
        // Behind the eye: the side it lies on, never the mirrored projection.
        dx = local.x;
        dy = -local.y;
        if (std::abs(dx) < 1e-3f && std::abs(dy) < 1e-3f)
            dy = 1;
        // Behind and level: towards the bottom edge's corner on its side reads as "turn".
        dy = std::max(dy, std::abs(dx) * 0.25f);
    }
    // Along the way from the centre to the inset frame's side it meets first.
    const float reachX = std::max(dx > 0 ? halfW - insets.right : halfW - insets.left, 1.0f);
    const float reachY = std::max(dy > 0 ? halfH - insets.bottom : halfH - insets.top, 1.0f);
    const float t = std::min(std::abs(dx) > 1e-6f ? reachX / std::abs(dx) : 1e30f,
                             std::abs(dy) > 1e-6f ? reachY / std::abs(dy) : 1e30f);
    marker.x = halfW + dx * t;
    marker.y = halfH + dy * t;
    marker.angle = std::atan2(dy, dx);
    return marker;
}

const char* ScreenMarker::Arrow(float angle) {
    // Right, down-right, down, down-left, left, up-left, up, up-right.
    static const char* const kArrows[] = {"\u25b6", "\u25e2", "\u25bc", "\u25e3",
                                          "\u25c0", "\u25e4", "\u25b2", "\u25e5"};
    const float step = std::numbers::pi_v<float> / 4;
    int index = static_cast<int>(std::lround(angle / step));
    index = ((index % 8) + 8) % 8;
    return kArrows[index];
}
