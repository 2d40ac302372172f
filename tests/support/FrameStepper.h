#pragma once

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/World.h"

namespace engine::test {

/// The fixed real-time step of test frames (a 60 Hz device).
inline constexpr double kFrameStep = 1.0 / 60;

/// Runs `frames` frames of `dt` seconds of real time each.
inline void Step(World& world, int frames = 1, double dt = kFrameStep) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
}

/// Runs as many `dt` frames as make `seconds` of real time; returns how many ran.
inline int StepSeconds(World& world, double seconds, double dt = kFrameStep) {
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    Step(world, frames, dt);
    return frames;
}

/// Steps frames until `done` holds after one; returns how many frames that took,
/// or nothing when it still does not hold after `maxFrames`.
inline std::optional<int> StepUntil(World& world, const std::function<bool()>& done, int maxFrames,
                                    double dt = kFrameStep) {
    for (int i = 1; i <= maxFrames; ++i) {
        world.Step(dt);
        if (done())
            return i;
    }
    return std::nullopt;
}

}  // namespace engine::test
