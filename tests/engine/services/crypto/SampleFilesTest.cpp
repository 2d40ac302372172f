// The primitives against the intermediate values recorded for the sample configuration copies:
// Base64 text -> salt (32) | IV (32) | ciphertext; key = PBKDF2-HMAC-SHA1(passphrase, salt, 1000
// iterations, 32 bytes); Rijndael-256 CBC; full PKCS#7 check; strict UTF-8. Whole files opened
// and sealed by the game's own cipher are tested with StringCipher.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/crypto/Base64.h"
#include "engine/services/crypto/Cbc.h"
#include "engine/services/crypto/Kdf.h"
#include "engine/services/crypto/Rijndael.h"
#include "engine/services/crypto/Utf8.h"
#include "tests/engine/services/crypto/VectorFile.h"

using namespace engine::crypto;
using namespace crypto_test;

namespace {

constexpr std::size_t kSaltSize = 32;
constexpr std::size_t kIvSize = 32;
constexpr int kIterations = 1000;
constexpr std::size_t kKeySize = 32;

struct Parts {
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> iv;
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> padded;  // decrypted, padding still on
};

// Up to the decrypted, still padded text; nullopt when the file fails before that (Base64 or
// length).
std::optional<Parts> Decrypt(std::string_view fileText, std::string_view passphrase) {
    const auto decoded = Base64::Decode(fileText);
    if (!decoded)
        return std::nullopt;
    const std::size_t size = decoded->size();
    if (size < kSaltSize + kIvSize + Cbc::kBlockSize ||
        (size - kSaltSize - kIvSize) % Cbc::kBlockSize != 0) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> all(*decoded);
    Parts parts;
    parts.salt.assign(all.begin(), all.begin() + kSaltSize);
    parts.iv.assign(all.begin() + kSaltSize, all.begin() + kSaltSize + kIvSize);
    parts.key = Kdf::Pbkdf2Sha1(passphrase, parts.salt, kIterations, kKeySize);
    const Rijndael cipher(parts.key);
    parts.padded = Cbc::Decrypt(cipher, parts.iv, all.subspan(kSaltSize + kIvSize));
    return parts;
}

// A sample record is named "<file>.enc + <passphrase file>"; the passphrase itself is taken from
// its hex (one passphrase file is not shipped) and checked against the file when there is one.
struct Sample {
    std::string encFile;
    std::string passphrase;
};

Sample SampleOf(const VectorRecord& r) {
    const auto plus = r.name.find(" + ");
    if (plus == std::string::npos)
        throw std::runtime_error("odd sample name: " + r.name);
    const auto pass = FromHex(r.Get("passphrase_utf8_hex"));
    Sample s{r.name.substr(0, plus), std::string(pass.begin(), pass.end())};
    const std::string passFile = r.name.substr(plus + 3);
    if (std::filesystem::exists(kDataDir / passFile) && ReadFile(passFile) != s.passphrase)
        throw std::runtime_error(passFile + " does not hold the recorded passphrase");
    return s;
}

// Every record in sample_vectors.txt: same salt, IV, key and last block (none for a file that
// fails before decryption). Only the utf8_plain samples are listed there without their files.
TEST(SampleFiles, MatchEveryRecordedIntermediateValue) {
    std::vector<std::string> missing;
    int checked = 0;
    for (const auto& r : ReadVectorFile("sample_vectors.txt")) {
        SCOPED_TRACE(r.name);
        const Sample sample = SampleOf(r);
        if (!std::filesystem::exists(kDataDir / sample.encFile)) {
            missing.push_back(r.name);
            continue;
        }
        ++checked;
        const std::string text = ReadFile(sample.encFile);
        EXPECT_EQ(text.size(), std::stoul(r.Get("file_bytes")));

        const auto parts = Decrypt(text, sample.passphrase);
        ASSERT_EQ(parts.has_value(), r.Has("salt"));
        if (!parts)
            continue;
        EXPECT_EQ(ToHex(parts->salt), r.Get("salt"));
        EXPECT_EQ(ToHex(parts->iv), r.Get("iv"));
        EXPECT_EQ(ToHex(parts->key), r.Get("key"));
        EXPECT_EQ(parts->padded.size(), std::stoul(r.Get("ciphertext")));  // "928 bytes (...)"
        EXPECT_EQ(ToHex(std::span(parts->padded).last(32)), r.Get("last_plaintext_block_padded"));
    }
    EXPECT_EQ(checked, 10);
    EXPECT_EQ(missing, (std::vector<std::string>{"utf8_plain.enc + utf8_passphrase.txt",
                                                 "utf8_plain.enc + passphrase.txt"}));
}

// Ends in 0x0c, which a last-byte-only check would strip as padding; the full check refuses it,
// and the garbage under it is not UTF-8 either way.
TEST(SampleFiles, LenientWrongPassphraseFailsOnlyTheFullPaddingCheck) {
    const auto parts =
        Decrypt(ReadFile("sample_config.enc"), ReadFile("sample_wrong_pass_lenient.txt"));
    ASSERT_TRUE(parts.has_value());
    const std::uint8_t last = parts->padded.back();
    ASSERT_EQ(last, 0x0c);
    EXPECT_FALSE(Cbc::Unpad(parts->padded).has_value());

    const std::string lenientText(parts->padded.begin(), parts->padded.end() - last);
    EXPECT_FALSE(Utf8::IsValid(lenientText));
}

}  // namespace
