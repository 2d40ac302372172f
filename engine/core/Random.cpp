#include "engine/core/Random.h"

#include "engine/core/RandomStream.h"

namespace engine {
namespace {

RandomStream stream;

}  // namespace

void Random::Seed(uint64_t seed) {
    stream.Seed(seed);
}

float Random::Value() {
    return stream.Value();
}

float Random::Range(float min, float max) {
    return stream.Range(min, max);
}

int32_t Random::Range(int32_t min, int32_t max) {
    return stream.Range(min, max);
}

}  // namespace engine
