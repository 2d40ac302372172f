/*
 * Checks CBC over the 32-byte-block Rijndael, and the padding that goes with it. Encrypt and
 * Decrypt are run against recorded vectors and must throw on partial blocks or a wrong IV size.
 * Pad and Unpad are tested apart from the cipher: Unpad reports bad padding with an empty optional
 * instead of an exception, first on built cases and then on the last blocks of the sample records.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/crypto/Cbc.h"
#include "tests/engine/services/crypto/VectorFile.h"

using engine::crypto::Cbc;
using engine::crypto::Rijndael;
using namespace crypto_test;

namespace {

std::vector<std::uint8_t> Repeat(std::size_t count, std::uint8_t value) {
    return std::vector<std::uint8_t>(count, value);
}

// The first vector is taken by value, so appending to it leaves the caller's copy alone.
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Cbc, MatchesTheRawVectorsInBothDirections) {
    const auto records = ReadVectorFile("rijndael256_cbc_vectors.txt");
    // The fixed count keeps a shortened vector file from passing with fewer checks.
    ASSERT_EQ(records.size(), 4u);
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        const Rijndael cipher(FromHex(r.Get("key")));
        const auto iv = FromHex(r.Get("iv"));
        // ToHex writes lower case, so the recorded values must be lower case too.
        EXPECT_EQ(ToHex(Cbc::Encrypt(cipher, iv, FromHex(r.Get("plaintext")))),
                  r.Get("ciphertext"));
        EXPECT_EQ(ToHex(Cbc::Decrypt(cipher, iv, FromHex(r.Get("ciphertext")))),
                  r.Get("plaintext"));
    }
}

TEST(Cbc, RefusesPartialBlocksAndWrongIvSizes) {
    const Rijndael cipher(Repeat(32, 0));
    const auto iv = Repeat(32, 0);
    for (std::size_t size : {1u, 31u, 33u, 65u}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(Cbc::Encrypt(cipher, iv, Repeat(size, 0)), std::invalid_argument);
        EXPECT_THROW(Cbc::Decrypt(cipher, iv, Repeat(size, 0)), std::invalid_argument);
    }
    // The data is one whole block here, so only the IV size can cause the refusal. 16 is the IV
    // size that AES would take.
    for (std::size_t ivSize : {0u, 16u, 31u, 33u}) {
        SCOPED_TRACE(ivSize);
        EXPECT_THROW(Cbc::Encrypt(cipher, Repeat(ivSize, 0), Repeat(32, 0)), std::invalid_argument);
        EXPECT_THROW(Cbc::Decrypt(cipher, Repeat(ivSize, 0), Repeat(32, 0)), std::invalid_argument);
    }
}

TEST(Cbc, PadsToTheNextWholeBlock) {
    struct Case {
        std::size_t size;
        std::uint8_t count;
    };
    // The count is 32 - size % 32 and so never 0: 33 bytes take 31 more to reach 64, and 64 bytes
    // take a whole extra block, so that the last byte is a count even when the data already fills
    // its blocks.
    for (const Case c : {Case{0, 32}, Case{1, 31}, Case{31, 1}, Case{32, 32}, Case{33, 31},
                         Case{64, 32}, Case{95, 1}}) {
        SCOPED_TRACE(c.size);
        const auto data = Repeat(c.size, 0xab);
        const auto padded = Cbc::Pad(data);
        EXPECT_EQ(padded, Concat(data, Repeat(c.count, c.count)));
        EXPECT_EQ(Cbc::Unpad(padded), data);
    }
}

TEST(Cbc, UnpadChecksEveryPaddingByte) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> padded;
        std::optional<std::size_t> kept;
    };
    // The last byte is the count, from 1 to 32, and that many final bytes must all equal it. In
    // the 59-byte case the data is 0x05 as well, yet only the last 5 bytes go. 0x21 claims 33
    // bytes, more than a block. The "off" cases end in a possible count but have one wrong byte
    // further in.
    const Case cases[] = {
        {"one byte", Concat(Repeat(31, 0x41), {0x01}), 31},
        {"whole block", Repeat(32, 0x20), 0},
        {"two blocks, 5 bytes", Concat(Repeat(59, 0x05), Repeat(5, 0x05)), 59},
        {"empty", {}, std::nullopt},
        {"not whole blocks", Concat(Repeat(32, 0x41), {0x01}), std::nullopt},
        {"count 0", Repeat(32, 0x00), std::nullopt},
        {"count 33", Concat(Repeat(31, 0x21), {0x21}), std::nullopt},
        {"count 0xff", Repeat(32, 0xff), std::nullopt},
        {"first padding byte off", Concat(Repeat(27, 0x41), {0x04, 0x05, 0x05, 0x05, 0x05}),
         std::nullopt},
        {"middle padding byte off", Concat(Repeat(28, 0x41), {0x04, 0x04, 0x03, 0x04}),
         std::nullopt},
        {"32 claimed, one byte off", Concat({0x1f}, Repeat(31, 0x20)), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = Cbc::Unpad(c.padded);
        // ASSERT leaves the test on a mismatch, so *c.kept below is read only when it holds a
        // value.
        ASSERT_EQ(result.has_value(), c.kept.has_value());
        if (result) {
            EXPECT_EQ(*result,
                      std::vector<std::uint8_t>(c.padded.begin(), c.padded.begin() + *c.kept));
        }
    }
}

// The sample records give each file's last decrypted block: good files unpad to the recorded
// length, wrong passphrases do not, and the "lenient" one ends in a byte a last-byte-only check
// would take as valid padding.
TEST(Cbc, UnpadAgreesWithTheSampleLastBlocks) {
    int lenientSeen = 0;
    for (const auto& r : ReadVectorFile("sample_vectors.txt")) {
        if (!r.Has("last_plaintext_block_padded"))
            continue;
        SCOPED_TRACE(r.name);
        const auto block = FromHex(r.Get("last_plaintext_block_padded"));
        ASSERT_EQ(block.size(), 32u);
        const auto result = Cbc::Unpad(block);
        if (r.Has("padding")) {
            // stoul stops at the first character that is not a digit, so the example gives 7 and
            // 32 - 7 = 25 bytes must remain.
            const std::size_t count = std::stoul(r.Get("padding"));  // "7 bytes of 0x07, ..."
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->size(), 32 - count);
        } else {
            EXPECT_FALSE(result.has_value());
        }
        if (r.name.find("sample_wrong_pass_lenient") != std::string::npos) {
            ++lenientSeen;
            // A last byte from 1 to 32 is a possible count, so the refusal must come from the
            // other padding bytes.
            EXPECT_GE(block.back(), 1);
            EXPECT_LE(block.back(), 32);
            EXPECT_FALSE(result.has_value());
        }
    }
    // Without this, a renamed or dropped record would let the lenient checks go unrun unnoticed.
    EXPECT_EQ(lenientSeen, 1);
}

}  // namespace
