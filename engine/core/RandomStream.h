#pragma once

#include <cstdint>

namespace engine {

/// One xorshift64* sequence with its own state: small, fast and the same on every
/// platform and library. Random is the engine's shared one; a system that must not
/// disturb the game's draws (the effects) keeps its own.
class RandomStream {
  public:
    void Seed(uint64_t seed);
    /// Uniform in [0, 1).
    float Value();
    /// Uniform in [min, max).
    float Range(float min, float max);
    /// Uniform in [min, max) (max exclusive; min when max <= min).
    int32_t Range(int32_t min, int32_t max);

  private:
    uint64_t Next();

    uint64_t state = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
