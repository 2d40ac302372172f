#include <gtest/gtest.h>

#include <bitset>

#include "engine/services/crypto/SecureRandom.h"

using engine::crypto::SecureRandom;

namespace {

TEST(SecureRandom, GivesTheCountAskedForAndFreshBytes) {
    EXPECT_TRUE(SecureRandom::Bytes(0).empty());
    const auto a = SecureRandom::Bytes(32);
    const auto b = SecureRandom::Bytes(32);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);

    // Missing a byte value in 64 KiB of good random bytes has odds near 2^-360.
    std::bitset<256> seen;
    for (std::uint8_t v : SecureRandom::Bytes(65536)) seen.set(v);
    EXPECT_TRUE(seen.all());
}

}  // namespace
