#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The cipher of the encrypted local configuration copy. The file holds one standard Base64
/// text; decoded it is salt (32 bytes) | IV (32 bytes) | ciphertext. The key is the first 32
/// bytes of PBKDF2-HMAC-SHA1 over the passphrase's UTF-8 bytes, the salt and 1000 iterations;
/// the cipher is Rijndael with a 256-bit block and key (not AES), CBC, PKCS#7 padding.
class StringCipher {
  public:
    /// Key and block size in bits.
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;

    /// Why a text did not decrypt. Padding and Utf8 mostly mean a wrong passphrase.
    enum class Failure { Base64, Length, Padding, Utf8, Internal };

    struct Error {
        Failure failure;
        /// What is wrong and where, for a person; never holds the passphrase.
        std::string message;
    };

    /// Base64 of fresh salt + fresh IV + the encrypted UTF-8 bytes of `plainText`. Throws
    /// std::invalid_argument when `plainText` is not valid UTF-8 (Decrypt would refuse the
    /// result) and std::runtime_error when the random source fails.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);

    /// The plain text, or "" on every failure: bad Base64, too short, ciphertext not a whole
    /// number of blocks, failed padding check, or plain bytes that are not strict UTF-8 (a
    /// wrong passphrase passes the padding check about once in 250 tries).
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);

    /// Decrypt with the reason of a failure, for tools and logs.
    static std::variant<std::string, Error> DecryptOrError(std::string_view cipherText,
                                                           std::string_view passPhrase);

    /// 32 bytes from the cryptographic random source, for a salt or an IV.
    static std::vector<std::uint8_t> Generate256BitsOfRandomEntropy();
};
