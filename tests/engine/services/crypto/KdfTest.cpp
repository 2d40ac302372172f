/*
 * Checks PBKDF2-HMAC-SHA1 against recorded vectors and its refusal of bad arguments. Both vector
 * tests read the same file through ReadPbkdf2Vectors and divide it by iteration count, so that the
 * slow derivation stands in a test of its own. Each of them also checks how many vectors fall on
 * the slow side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/crypto/Kdf.h"
#include "tests/engine/services/crypto/VectorFile.h"

using engine::crypto::Kdf;
using namespace crypto_test;

namespace {

// Vectors above this count are skipped by the ordinary test and picked up by the slow one; both
// must use the same limit, or a vector could be missed.
constexpr int kHeavyIterations = 100000;

struct Pbkdf2Vector {
    std::string name;
    std::string passphrase;
    std::vector<std::uint8_t> salt;
    int iterations;
    std::size_t length;
    std::string outputHex;
};

std::vector<Pbkdf2Vector> ReadPbkdf2Vectors() {
    std::vector<Pbkdf2Vector> vectors;
    for (const auto& r : ReadVectorFile("pbkdf2_sha1_vectors.txt")) {
        // The passphrase is stored as hex, so it can hold bytes that a text line could not, such
        // as NUL or outer spaces.
        const auto pass = FromHex(r.Get("passphrase_utf8_hex"));
        Pbkdf2Vector v{r.name,
                       std::string(pass.begin(), pass.end()),
                       FromHex(r.Get("salt_hex")),
                       std::stoi(r.Get("iterations")),
                       std::stoul(r.Get("dklen")),
                       r.Get("output_hex")};
        // The recorded sizes guard against a damaged record: a dklen of 20 needs 40 hex digits of
        // output.
        if (v.passphrase.size() != std::stoul(r.Get("passphrase_len_bytes")) ||
            v.salt.size() != std::stoul(r.Get("salt_len_bytes")) ||
            v.outputHex.size() != 2 * v.length) {
            throw std::runtime_error("[" + r.name + "] sizes do not add up");
        }
        vectors.push_back(std::move(v));
    }
    return vectors;
}

TEST(Kdf, Pbkdf2Sha1MatchesTheOrdinaryVectors) {
    const auto vectors = ReadPbkdf2Vectors();
    ASSERT_EQ(vectors.size(), 20u);
    int heavy = 0;
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        if (v.iterations > kHeavyIterations) {
            ++heavy;
            continue;
        }
        EXPECT_EQ(ToHex(Kdf::Pbkdf2Sha1(v.passphrase, v.salt, v.iterations, v.length)),
                  v.outputHex);
    }
    // The slow test expects the same two, so 18 of the 20 vectors are derived here.
    EXPECT_EQ(heavy, 2);
}

// The RFC's 16 777 216-iteration vector, as published (20 bytes) and extended (32 bytes): about
// 10 s, the second output block costing as much as the first. The 20-byte output is a prefix of
// the 32-byte one, so one call covers both.
TEST(Kdf, Pbkdf2Sha1MatchesTheSixteenMillionIterationVectors) {
    std::vector<Pbkdf2Vector> heavy;
    for (auto& v : ReadPbkdf2Vectors())
        if (v.iterations > kHeavyIterations)
            heavy.push_back(std::move(v));
    ASSERT_EQ(heavy.size(), 2u);
    // This is an iterator into heavy, which must not change size while it is in use. The count
    // checked above ensures there is an element to point at.
    const auto longest = std::max_element(heavy.begin(), heavy.end(),
                                          [](auto& a, auto& b) { return a.length < b.length; });
    // One derivation can stand for both vectors only if they differ in nothing but length.
    for (const auto& v : heavy) {
        ASSERT_EQ(v.passphrase, longest->passphrase);
        ASSERT_EQ(v.salt, longest->salt);
        ASSERT_EQ(v.iterations, longest->iterations);
    }
    const std::string derived = ToHex(
        Kdf::Pbkdf2Sha1(longest->passphrase, longest->salt, longest->iterations, longest->length));
    for (const auto& v : heavy) {
        SCOPED_TRACE(v.name);
        // Lengths are in hex digits here: a 20-byte output is compared with the first 40 of 64.
        EXPECT_EQ(derived.substr(0, v.outputHex.size()), v.outputHex);
    }
}

TEST(Kdf, Pbkdf2Sha1RefusesBadArguments) {
    const std::vector<std::uint8_t> salt(32, 1);
    // Each call has one bad argument: no iterations, a negative count, then an output length of 0.
    EXPECT_THROW(Kdf::Pbkdf2Sha1("pass", salt, 0, 32), std::invalid_argument);
    EXPECT_THROW(Kdf::Pbkdf2Sha1("pass", salt, -5, 32), std::invalid_argument);
    EXPECT_THROW(Kdf::Pbkdf2Sha1("pass", salt, 1000, 0), std::invalid_argument);
}

}  // namespace
