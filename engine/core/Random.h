#pragma once

#include <cstdint>

namespace engine {

/// The engine's one random source. Seeded from the setting "random_seed", so
/// that a scenario or an autopilot run repeats exactly.
class Random {
  public:
    static void Seed(uint64_t seed);
    /// Uniform in [0, 1).
    static float Value();
    /// Uniform in [min, max).
    static float Range(float min, float max);
    /// Uniform in [min, max) (max exclusive; min when max <= min).
    static int32_t Range(int32_t min, int32_t max);
};

}  // namespace engine
