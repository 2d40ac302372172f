/*
 * Checks the string cipher against stored sample files and against itself. Samples are opened
 * through DecryptOrError, which returns either the text or an error with a failure kind and a
 * message, and in the first two tests also through Decrypt, which gives an empty string on
 * failure. Texts sealed by Encrypt are then opened again with the right passphrase and with a
 * wrong one. The last tests cover input that Encrypt rejects and the generator of random bytes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/services/crypto/Base64.h"
#include "game/ads/StringCipher.h"
#include "tests/engine/services/crypto/VectorFile.h"

using crypto_test::ReadFile;

namespace {

constexpr const char* kSamplePassphrase = "Kr7#pLq2Zx9!vB4m";

// Makes the result comparable with EXPECT_EQ: nullopt stands for success, so a case that wrongly
// succeeds shows up as a mismatch.
std::optional<StringCipher::Failure> FailureOf(
    const std::variant<std::string, StringCipher::Error>& result) {
    if (auto* error = std::get_if<StringCipher::Error>(&result))
        return error->failure;
    return std::nullopt;
}

TEST(StringCipher, OpensTheSampleCopies) {
    // Ties the constant to the passphrase kept beside the samples; if the two drift apart, the
    // test stops here and not at a less obvious decryption failure.
    ASSERT_EQ(ReadFile("passphrase.txt"), kSamplePassphrase);
    const std::string xml = ReadFile("sample_config.xml");
    const std::pair<const char*, std::string> cases[] = {
        {"sample_config.enc", xml},
        {"sample_config_newline.enc", xml},
        {"empty_plain.enc", ""},
        {"exact64.enc", ReadFile("exact64.txt")},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        const auto result = StringCipher::DecryptOrError(ReadFile(file), kSamplePassphrase);
        ASSERT_TRUE(std::holds_alternative<std::string>(result))
            << std::get<StringCipher::Error>(result).message;
        EXPECT_EQ(std::get<std::string>(result), expected);
        // For empty_plain.enc this would hold after a failure too, since Decrypt then also gives
        // ""; the variant check above is what proves success.
        EXPECT_EQ(StringCipher::Decrypt(ReadFile(file), kSamplePassphrase), expected);
    }
}

TEST(StringCipher, EveryFailureGivesNothingAndNamesItsReason) {
    using F = StringCipher::Failure;
    // The failure kinds belong to successive stages: the text must decode as Base64, the bytes
    // must have a possible length, the padding must be right and the plain text must be UTF-8.
    // Forty bytes, for example, cannot even hold the 64 of salt and IV, and 921 leave 857 after
    // them, which is no multiple of 32.
    struct Case {
        const char* file;
        std::string passphrase;
        F failure;
        const char* messagePart;
    };
    const Case cases[] = {
        {"sample_config.enc", ReadFile("sample_wrong_pass.txt"), F::Padding, "padding"},
        // Only a full PKCS#7 check catches this one: the last byte alone looks like padding.
        {"sample_config.enc", ReadFile("sample_wrong_pass_lenient.txt"), F::Padding, "padding"},
        // Valid padding by chance; only the UTF-8 check keeps the garbage out.
        {"sample_config.enc", "not-the-passphrase-0353", F::Utf8, "not UTF-8 at byte 0"},
        {"sample_truncated.enc", kSamplePassphrase, F::Length, "921 bytes"},
        {"sample_badb64.enc", kSamplePassphrase, F::Base64, "'*' (0x2a) at offset 662"},
        {"sample_short.enc", kSamplePassphrase, F::Length, "40 bytes"},
        {"sample_config.xml", kSamplePassphrase, F::Base64, "length 921 is not a multiple of 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(" with ") + c.passphrase);
        const std::string text = ReadFile(c.file);
        EXPECT_EQ(StringCipher::Decrypt(text, c.passphrase), "");
        const auto result = StringCipher::DecryptOrError(text, c.passphrase);
        ASSERT_EQ(FailureOf(result), c.failure);
        const std::string& message = std::get<StringCipher::Error>(result).message;
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        // The message must not quote the passphrase, whatever the failure.
        EXPECT_EQ(message.find(c.passphrase), std::string::npos) << message;
    }
    // An empty text is valid Base64 for zero bytes, so it is turned down for its length and not
    // for its encoding.
    EXPECT_EQ(FailureOf(StringCipher::DecryptOrError("", kSamplePassphrase)),
              StringCipher::Failure::Length);
}

// Every record of the independently computed sample table, including the two passphrases that
// are only given there: the outcome must match the recorded one.
TEST(StringCipher, AgreesWithEveryRecordedSampleOutcome) {
    // Counts the records really tried; without it, a renamed sample file would be skipped by the
    // exists check and the test would still pass.
    int checked = 0;
    for (const auto& record : crypto_test::ReadVectorFile("sample_vectors.txt")) {
        // When the name has no " + " in it, find returns npos and substr keeps the whole name.
        const std::string encFile = record.name.substr(0, record.name.find(" + "));
        if (!std::filesystem::exists(crypto_test::kDataDir / encFile))
            continue;
        SCOPED_TRACE(record.name);
        const auto pass = crypto_test::FromHex(record.Get("passphrase_utf8_hex"));
        const auto result =
            StringCipher::DecryptOrError(ReadFile(encFile), std::string(pass.begin(), pass.end()));
        const std::string& outcome = record.Get("decrypt_check");
        if (outcome.starts_with("OK")) {
            ASSERT_FALSE(FailureOf(result).has_value())
                << std::get<StringCipher::Error>(result).message;
            // Skips "OK" and one more character to reach the byte count, so "OK 921" is read as
            // 921. Only the size is compared here, not the text.
            EXPECT_EQ(std::get<std::string>(result).size(), std::stoul(outcome.substr(3)));
        } else {
            const bool base64 = outcome.starts_with("ERROR base64");
            const bool length = outcome.starts_with("ERROR length");
            const bool padding = outcome.starts_with("ERROR padding");
            // Catches an outcome of unknown form, which the chain below would otherwise take for
            // Utf8.
            ASSERT_TRUE(base64 || length || padding || outcome.starts_with("ERROR utf8"))
                << outcome;
            EXPECT_EQ(FailureOf(result), base64    ? StringCipher::Failure::Base64
                                         : length  ? StringCipher::Failure::Length
                                         : padding ? StringCipher::Failure::Padding
                                                   : StringCipher::Failure::Utf8);
        }
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

TEST(StringCipher, EncryptedTextOpensOnlyWithItsPassphrase) {
    const std::string xml = ReadFile("sample_config.xml");
    const std::string multibyte = "Grüße, Ключ, 🔑";
    // Lengths 31, 32 and 33 straddle a block edge: 31 bytes pad to one block, 64 + 32 = 96 in all,
    // while 32 and 33 both need two, giving 128.
    const std::string texts[] = {
        "", "x", std::string(31, 'a'), std::string(32, 'b'), std::string(33, 'c'), multibyte, xml};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const std::string sealed = StringCipher::Encrypt(text, kSamplePassphrase);
        // salt + IV + the text padded to whole 32-byte blocks (a full block when it fits).
        const auto decoded = engine::crypto::Base64::Decode(sealed);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->size(), 64 + (text.size() / 32 + 1) * 32);
        EXPECT_EQ(StringCipher::Decrypt(sealed, kSamplePassphrase), text);
        // This passphrase differs from the right one in its last character only.
        EXPECT_EQ(StringCipher::Decrypt(sealed, "Kr7#pLq2Zx9!vB4n"), "");
    }
    // Fresh salt and IV every time.
    EXPECT_NE(StringCipher::Encrypt(xml, kSamplePassphrase),
              StringCipher::Encrypt(xml, kSamplePassphrase));
    const std::string multibytePassphrase = "Pässwörd-€-Ключ-🔑";
    EXPECT_EQ(
        StringCipher::Decrypt(StringCipher::Encrypt(xml, multibytePassphrase), multibytePassphrase),
        xml);
}

TEST(StringCipher, RefusesToEncryptWhatItCouldNotDecrypt) {
    // The byte ff occurs in no UTF-8 text, and ed a0 80 would encode the surrogate U+D800, which
    // UTF-8 forbids.
    EXPECT_THROW(StringCipher::Encrypt("ab\xff", kSamplePassphrase), std::invalid_argument);
    EXPECT_THROW(StringCipher::Encrypt("\xed\xa0\x80", kSamplePassphrase), std::invalid_argument);
}

TEST(StringCipher, EntropyIsFreshEachTime) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int i = 0; i < 8; ++i) {
        const auto bytes = StringCipher::Generate256BitsOfRandomEntropy();
        // Keysize counts bits, hence the factor of eight.
        EXPECT_EQ(bytes.size() * 8, static_cast<std::size_t>(StringCipher::Keysize));
        seen.insert(bytes);
    }
    // A repeated draw would collapse in the set and leave fewer than eight.
    EXPECT_EQ(seen.size(), 8u);
}

}  // namespace
