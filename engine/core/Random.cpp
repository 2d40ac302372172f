#include "engine/core/Random.h"

namespace engine {
namespace {

// xorshift64*: small, fast and the same on every platform and library.
uint64_t state = 0x9E3779B97F4A7C15ull;

uint64_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    state = seed ? seed : 0x9E3779B97F4A7C15ull;
}

float Random::Value() {
    return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min)
        return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace engine
