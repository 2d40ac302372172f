/*
 * Encrypts text under a passphrase into one self-contained Base64 string and opens it again.
 * Encrypt checks the text, draws a fresh salt and IV, pads, encrypts, and puts both values in
 * front of the ciphertext, where DecryptOrError finds them by position. Both directions build
 * their cipher through MakeCipher, so the same passphrase and salt must meet to give the same key.
 * Decrypt is a thin wrapper that drops the reason of a failure. No state is kept between calls.
 */
#include "game/ads/StringCipher.h"

#include <exception>
#include <span>
#include <stdexcept>

#include <openssl/crypto.h>

#include "engine/services/crypto/Base64.h"
#include "engine/services/crypto/Cbc.h"
#include "engine/services/crypto/Kdf.h"
#include "engine/services/crypto/Rijndael.h"
#include "engine/services/crypto/SecureRandom.h"
#include "engine/services/crypto/Utf8.h"

using engine::crypto::Cbc;

namespace {

constexpr std::size_t kKeyBytes = StringCipher::Keysize / 8;
constexpr std::size_t kSaltBytes = 32;
constexpr std::size_t kIvBytes = Cbc::kIvSize;
// PKCS#7 adds at least one byte, so even an empty text encrypts to one full block: 32 + 32 + 32 =
// 96 bytes is the shortest input that can be valid.
constexpr std::size_t kMinimumBytes = kSaltBytes + kIvBytes + Cbc::kBlockSize;

static_assert(kKeyBytes == 32 && Cbc::kBlockSize * 8 == StringCipher::Keysize);

// Keeps the derived key only as long as the cipher is built from it.
engine::crypto::Rijndael MakeCipher(std::string_view passPhrase,
                                    std::span<const std::uint8_t> salt) {
    std::vector<std::uint8_t> key = engine::crypto::Kdf::Pbkdf2Sha1(
        passPhrase, salt, StringCipher::DerivationIterations, kKeyBytes);
    engine::crypto::Rijndael cipher(key);
    // Wiped as soon as the cipher is built; a plain memset on memory about to be freed could be
    // optimised away.
    OPENSSL_cleanse(key.data(), key.size());
    return cipher;
}

StringCipher::Error Fail(StringCipher::Failure failure, std::string message) {
    return {failure, std::move(message)};
}

}  // namespace

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    if (auto bad = engine::crypto::Utf8::FindInvalid(plainText)) {
        throw std::invalid_argument("the plain text is not valid UTF-8 at byte " +
                                    std::to_string(*bad));
    }
    const std::vector<std::uint8_t> salt = Generate256BitsOfRandomEntropy();
    const std::vector<std::uint8_t> iv = Generate256BitsOfRandomEntropy();
    const std::span<const std::uint8_t> plainBytes(
        reinterpret_cast<const std::uint8_t*>(plainText.data()), plainText.size());
    std::vector<std::uint8_t> padded = Cbc::Pad(plainBytes);
    const std::vector<std::uint8_t> body = Cbc::Encrypt(MakeCipher(passPhrase, salt), iv, padded);
    OPENSSL_cleanse(padded.data(), padded.size());

    // The order here is the format: DecryptOrError cuts at the same offsets. A 60-byte text pads
    // to 64, which gives 32 + 32 + 64 = 128 bytes, or 172 Base64 characters.
    std::vector<std::uint8_t> all;
    all.reserve(salt.size() + iv.size() + body.size());
    all.insert(all.end(), salt.begin(), salt.end());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), body.begin(), body.end());
    return engine::crypto::Base64::Encode(all);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    auto result = DecryptOrError(cipherText, passPhrase);
    // An empty text also decrypts to "", so this result alone does not tell success from failure;
    // DecryptOrError does.
    if (auto* text = std::get_if<std::string>(&result))
        return std::move(*text);
    return "";
}

std::variant<std::string, StringCipher::Error> StringCipher::DecryptOrError(
    std::string_view cipherText, std::string_view passPhrase) {
    std::string base64Error;
    const auto decoded = engine::crypto::Base64::Decode(cipherText, &base64Error);
    if (!decoded)
        return Fail(Failure::Base64, "not an encrypted copy: " + base64Error);

    const std::size_t size = decoded->size();
    if (size < kMinimumBytes) {
        return Fail(Failure::Length,
                    "too short: " + std::to_string(size) + " bytes decoded, at least " +
                        std::to_string(kMinimumBytes) + " needed (salt, IV and one block)");
    }
    // Cannot wrap below zero, because the length check has already ensured 96 bytes. With 130
    // decoded bytes the body is 66, and 66 % 32 = 2 is refused below.
    const std::size_t bodySize = size - kSaltBytes - kIvBytes;
    if (bodySize % Cbc::kBlockSize != 0) {
        return Fail(Failure::Length, "damaged: the ciphertext has " + std::to_string(bodySize) +
                                         " bytes, not a multiple of " +
                                         std::to_string(Cbc::kBlockSize));
    }

    const std::span<const std::uint8_t> all(*decoded);
    std::vector<std::uint8_t> padded;
    try {
        padded =
            Cbc::Decrypt(MakeCipher(passPhrase, all.first(kSaltBytes)),
                         all.subspan(kSaltBytes, kIvBytes), all.subspan(kSaltBytes + kIvBytes));
    } catch (const std::exception& e) {
        // The primitives' texts name sizes and steps, never the passphrase.
        return Fail(Failure::Internal, std::string("cannot decrypt: ") + e.what());
    }

    auto plain = Cbc::Unpad(padded);
    OPENSSL_cleanse(padded.data(), padded.size());
    if (!plain)
        return Fail(Failure::Padding, "wrong passphrase or damaged file (bad padding)");

    std::string text(plain->begin(), plain->end());
    OPENSSL_cleanse(plain->data(), plain->size());
    // Some wrong keys pass the padding check by chance. Their output is close to random bytes,
    // which are seldom valid UTF-8, so this second test stops most of them.
    if (auto bad = engine::crypto::Utf8::FindInvalid(text)) {
        // The rejected bytes are wiped as well, and only the offset goes into the message.
        OPENSSL_cleanse(text.data(), text.size());
        return Fail(Failure::Utf8,
                    "wrong passphrase or damaged file (the decrypted bytes are not UTF-8 at byte " +
                        std::to_string(*bad) + ")");
    }
    return text;
}

std::vector<std::uint8_t> StringCipher::Generate256BitsOfRandomEntropy() {
    return engine::crypto::SecureRandom::Bytes(32);
}
