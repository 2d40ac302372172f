#include "frontend/AudioPanner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The last quarter before maxDistance fades to nothing, so a sound does not stop with a jump.
constexpr float kFadeShare = 0.25f;
// Closer than this a sound has no side.
constexpr float kCentreDistance = 0.01f;

}  // namespace

float AudioPanner::Attenuation(float distance, float minDistance, float maxDistance) {
    const float nearEdge = std::max(minDistance, 1e-3f);
    if (!(distance < maxDistance))
        return 0;
    float gain = distance <= nearEdge ? 1 : nearEdge / distance;
    const float fadeFrom = maxDistance * (1 - kFadeShare);
    if (distance > fadeFrom && maxDistance > fadeFrom)
        gain *= (maxDistance - distance) / (maxDistance - fadeFrom);
    return std::clamp(gain, 0.0f, 1.0f);
}

AudioPanner::Gains AudioPanner::For(const Listener& listener, const engine::AudioPlacement& at,
                                    float volume) {
    if (!at.spatial)
        return {volume, volume};
    const engine::Vector3 offset = at.position - listener.position;
    const float distance = offset.Magnitude();
    const float gain = volume * Attenuation(distance, at.minDistance, at.maxDistance);
    float side = 0;  // -1 left .. 1 right
    const float rightLength = listener.right.Magnitude();
    if (distance > kCentreDistance && rightLength > 0)
        side = std::clamp(offset.Dot(listener.right) / (distance * rightLength), -1.0f, 1.0f);
    const float angle = (side + 1) * std::numbers::pi_v<float> / 4;
    const float sqrt2 = std::numbers::sqrt2_v<float>;
    return {gain * std::min(1.0f, sqrt2 * std::cos(angle)),
            gain * std::min(1.0f, sqrt2 * std::sin(angle))};
}
