#pragma once

#include "engine/audio/AudioSink.h"
#include "engine/math/Vector3.h"

/// How loud a sound is in each ear: flat sounds at their volume in both, placed sounds fading
/// with their distance from the listener (full up to the placement's minDistance, then as
/// minDistance / distance, down to silence at maxDistance) and panned by where they lie
/// across the listener's right axis (equal power, as loud at the centre as a flat sound).
class AudioPanner {
  public:
    struct Listener {
        engine::Vector3 position;
        engine::Vector3 right{1, 0, 0};
    };
    struct Gains {
        float left = 1;
        float right = 1;
    };

    static Gains For(const Listener& listener, const engine::AudioPlacement& at, float volume);
    /// The distance part alone, 0..1.
    static float Attenuation(float distance, float minDistance, float maxDistance);
};
