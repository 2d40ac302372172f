/*
 * Checks the bare Rijndael block cipher with 32-byte blocks against known answers for three key
 * sizes, and its refusal of other key sizes. Each record is encrypted and then decrypted from the
 * computed result, so a wrong encryption normally fails both comparisons.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/crypto/Rijndael.h"
#include "tests/engine/services/crypto/VectorFile.h"

using engine::crypto::Rijndael;
using namespace crypto_test;

namespace {

Rijndael::Block ToBlock(const std::vector<std::uint8_t>& bytes) {
    // Without this check a longer input would be copied past the end of the block.
    if (bytes.size() != Rijndael::kBlockSize)
        throw std::runtime_error("not a 32-byte block");
    Rijndael::Block block;
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

TEST(Rijndael, MatchesEveryKnownAnswerInBothDirections) {
    const auto records = ReadVectorFile("rijndael256_ecb_kat.txt");
    ASSERT_EQ(records.size(), 23u);
    std::map<int, int> perKeyBits;
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        const auto key = FromHex(r.Get("key"));
        const int keyBits = std::stoi(r.Get("key_bits"));
        ASSERT_EQ(key.size() * 8, static_cast<std::size_t>(keyBits));
        ++perKeyBits[keyBits];
        // A record with iterations feeds each output back in as the next input; the others run
        // once.
        const int iterations = r.Has("iterations") ? std::stoi(r.Get("iterations")) : 1;
        const Rijndael cipher(key);

        Rijndael::Block block = ToBlock(FromHex(r.Get("plaintext")));
        for (int i = 0; i < iterations; ++i) block = cipher.EncryptBlock(block);
        EXPECT_EQ(ToHex(block), r.Get("ciphertext"));

        for (int i = 0; i < iterations; ++i) block = cipher.DecryptBlock(block);
        EXPECT_EQ(ToHex(block), r.Get("plaintext"));
    }
    // 5 + 5 + 13 makes up the 23 records, so no key size can drop out unnoticed.
    EXPECT_EQ(perKeyBits, (std::map<int, int>{{128, 5}, {192, 5}, {256, 13}}));
}

TEST(Rijndael, RefusesKeysOfOtherSizes) {
    for (std::size_t size : {0u, 8u, 15u, 17u, 20u, 31u, 33u, 64u}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> key(size, 0x11);
        // The braces matter: Rijndael(key) as a statement would declare a new variable named key.
        EXPECT_THROW(Rijndael{key}, std::invalid_argument);
    }
}

}  // namespace
