// Decrypts the sample configuration copies the way the game reads them, composed here from the
// primitives: Base64 text -> salt (32) | IV (32) | ciphertext; key = PBKDF2-HMAC-SHA1(passphrase,
// salt, 1000 iterations, 32 bytes); Rijndael-256 CBC; full PKCS#7 check; strict UTF-8.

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
#include "engine/services/crypto/SecureRandom.h"
#include "engine/services/crypto/Utf8.h"
#include "tests/engine/services/crypto/VectorFile.h"

using namespace engine::crypto;
using namespace crypto_test;

namespace {

constexpr std::size_t kSaltSize = 32;
constexpr std::size_t kIvSize = 32;
constexpr int kIterations = 1000;
constexpr std::size_t kKeySize = 32;

enum class Failure { None, Base64, Length, Padding, Utf8 };

struct Opened {
    Failure failure = Failure::None;
    std::string plaintext;
    std::string detail;
};

struct Parts {
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> iv;
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> padded;  // decrypted, padding still on
};

// Steps shared by Open and the intermediate-value test; nullopt with `out` filled on failure.
std::optional<Parts> Decrypt(std::string_view fileText, std::string_view passphrase, Opened& out) {
    std::string error;
    const auto decoded = Base64::Decode(fileText, &error);
    if (!decoded) {
        out = {Failure::Base64, {}, error};
        return std::nullopt;
    }
    const std::size_t size = decoded->size();
    if (size < kSaltSize + kIvSize + Cbc::kBlockSize ||
        (size - kSaltSize - kIvSize) % Cbc::kBlockSize != 0) {
        out = {Failure::Length, {}, "decoded " + std::to_string(size) + " bytes"};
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

Opened Open(std::string_view fileText, std::string_view passphrase) {
    Opened out;
    const auto parts = Decrypt(fileText, passphrase, out);
    if (!parts)
        return out;
    const auto plain = Cbc::Unpad(parts->padded);
    if (!plain)
        return {Failure::Padding, {}, "invalid padding"};
    std::string text(plain->begin(), plain->end());
    if (const auto bad = Utf8::FindInvalid(text))
        return {Failure::Utf8, {}, "not UTF-8 at offset " + std::to_string(*bad)};
    return {Failure::None, std::move(text), {}};
}

std::string Seal(std::string_view plaintext, std::string_view passphrase) {
    const auto salt = SecureRandom::Bytes(kSaltSize);
    const auto iv = SecureRandom::Bytes(kIvSize);
    const Rijndael cipher(Kdf::Pbkdf2Sha1(passphrase, salt, kIterations, kKeySize));
    const auto body = Cbc::Encrypt(cipher, iv, Cbc::Pad(Bytes(plaintext)));
    std::vector<std::uint8_t> all = salt;
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), body.begin(), body.end());
    return Base64::Encode(all);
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

Failure FailureOf(const std::string& decryptCheck) {
    if (decryptCheck.starts_with("OK"))
        return Failure::None;
    if (decryptCheck.starts_with("ERROR base64"))
        return Failure::Base64;
    if (decryptCheck.starts_with("ERROR length"))
        return Failure::Length;
    if (decryptCheck.starts_with("ERROR padding"))
        return Failure::Padding;
    if (decryptCheck.starts_with("ERROR utf8"))
        return Failure::Utf8;
    throw std::runtime_error("unknown decrypt_check: " + decryptCheck);
}

TEST(SampleFiles, DecryptToTheExpectedPlaintexts) {
    const std::string passphrase = ReadFile("passphrase.txt");
    const std::string xml = ReadFile("sample_config.xml");
    const std::pair<const char*, std::string> cases[] = {
        {"sample_config.enc", xml},
        {"sample_config_newline.enc", xml},
        {"empty_plain.enc", ""},
        {"exact64.enc", ReadFile("exact64.txt")},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        const Opened opened = Open(ReadFile(file), passphrase);
        EXPECT_EQ(opened.failure, Failure::None) << opened.detail;
        EXPECT_EQ(opened.plaintext, expected);
    }
    EXPECT_EQ(xml.size(), 921u);
    EXPECT_EQ(ReadFile("exact64.txt").size(), 64u);
}

TEST(SampleFiles, FailuresHappenAtTheRecordedStep) {
    const std::string passphrase = ReadFile("passphrase.txt");
    struct Case {
        const char* file;
        const char* passFile;
        Failure failure;
        std::string_view detail;
    };
    const Case cases[] = {
        {"sample_config.enc", "sample_wrong_pass.txt", Failure::Padding, ""},
        {"sample_config.enc", "sample_wrong_pass_lenient.txt", Failure::Padding, ""},
        {"sample_truncated.enc", "passphrase.txt", Failure::Length, "985 bytes"},
        {"sample_badb64.enc", "passphrase.txt", Failure::Base64, "'*' (0x2a) at offset 662"},
        {"sample_short.enc", "passphrase.txt", Failure::Length, "40 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " + " + c.passFile);
        const Opened opened = Open(ReadFile(c.file), ReadFile(c.passFile));
        EXPECT_EQ(opened.failure, c.failure) << opened.detail;
        EXPECT_TRUE(opened.plaintext.empty());
        EXPECT_NE(opened.detail.find(c.detail), std::string::npos) << opened.detail;
    }
}

// Every record in sample_vectors.txt: same outcome, same salt, IV, key and last block. Only the
// utf8_plain samples are listed there without their files.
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

        const Opened opened = Open(text, sample.passphrase);
        EXPECT_EQ(opened.failure, FailureOf(r.Get("decrypt_check"))) << opened.detail;
        if (opened.failure == Failure::None) {
            EXPECT_EQ(opened.plaintext.size(), std::stoul(r.Get("decrypt_check").substr(3)));
        }

        Opened ignored;
        const auto parts = Decrypt(text, sample.passphrase, ignored);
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
    Opened ignored;
    const auto parts =
        Decrypt(ReadFile("sample_config.enc"), ReadFile("sample_wrong_pass_lenient.txt"), ignored);
    ASSERT_TRUE(parts.has_value());
    const std::uint8_t last = parts->padded.back();
    ASSERT_EQ(last, 0x0c);
    EXPECT_FALSE(Cbc::Unpad(parts->padded).has_value());

    const std::string lenientText(parts->padded.begin(), parts->padded.end() - last);
    EXPECT_FALSE(Utf8::IsValid(lenientText));
}

// The same composition in the other direction, with fresh salt and IV each time.
TEST(SampleFiles, SealedTextOpensOnlyWithItsPassphrase) {
    const std::string xml = ReadFile("sample_config.xml");
    const std::string sealed = Seal(xml, "Kr7#pLq2Zx9!vB4m");
    EXPECT_NE(sealed, Seal(xml, "Kr7#pLq2Zx9!vB4m"));
    EXPECT_EQ(Open(sealed, "Kr7#pLq2Zx9!vB4m").plaintext, xml);
    EXPECT_NE(Open(sealed, "Kr7#pLq2Zx9!vB4n").failure, Failure::None);
}

}  // namespace
