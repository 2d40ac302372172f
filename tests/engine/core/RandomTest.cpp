// The engine's random numbers: the same seed repeats its run, and neighbouring
// small seeds (what a person types: 1, 2, 3) give runs of their own from the start.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

std::vector<float> FirstValues(uint64_t seed, int count) {
    Random::Seed(seed);
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Value());
    return values;
}

TEST(RandomTest, ASeedRepeatsItsRun) {
    EXPECT_EQ(FirstValues(7, 16), FirstValues(7, 16));
}

TEST(RandomTest, SmallSeedsDifferFromTheFirstValue) {
    std::set<float> first;
    for (uint64_t seed = 0; seed < 8; ++seed) {
        const std::vector<float> values = FirstValues(seed, 4);
        first.insert(values[0]);
        for (float v : values) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 1.0f);
        }
    }
    EXPECT_EQ(first.size(), 8u);
    // Spread over the range, not bunched near 0 as a raw small state gives.
    EXPECT_GT(*first.rbegin() - *first.begin(), 0.5f);
}

}  // namespace
}  // namespace engine
