#include "engine/core/RandomStream.h"

namespace engine {

uint64_t RandomStream::Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

void RandomStream::Seed(uint64_t seed) {
    // splitmix64 spreads the seed: xorshift from a small state such as 1, 2 or 3
    // gives nearly the same first values for each, so the seeds played alike.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    state = z ? z : 0x9E3779B97F4A7C15ull;
}

float RandomStream::Value() {
    return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24);
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

int32_t RandomStream::Range(int32_t min, int32_t max) {
    if (max <= min)
        return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace engine
