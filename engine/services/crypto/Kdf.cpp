/*
 * Derives a key of the requested length from a passphrase and salt by one OpenSSL call. The limits
 * are checked before it, since the lengths are narrowed to int there.
 */
#include "engine/services/crypto/Kdf.h"

#include <climits>
#include <stdexcept>
#include <string>

#include <openssl/evp.h>

namespace engine::crypto {

std::vector<std::uint8_t> Kdf::Pbkdf2Sha1(std::string_view passphrase,
                                          std::span<const std::uint8_t> salt, int iterations,
                                          std::size_t outLength) {
    if (iterations < 1) {
        throw std::invalid_argument("Pbkdf2Sha1: iterations must be at least 1, got " +
                                    std::to_string(iterations));
    }
    // A length above INT_MAX would change its value in the cast to int below, so it is refused
    // before the buffer is allocated.
    if (outLength < 1 || outLength > INT_MAX) {
        throw std::invalid_argument("Pbkdf2Sha1: output length " + std::to_string(outLength) +
                                    " is out of range");
    }
    if (passphrase.size() > INT_MAX || salt.size() > INT_MAX) {
        throw std::invalid_argument("Pbkdf2Sha1: passphrase or salt too long");
    }
    // OpenSSL wants real pointers even for zero lengths.
    static constexpr char kNoPassphrase = 0;
    static constexpr unsigned char kNoSalt = 0;
    // The lengths passed on stay zero, so the substitute byte adds nothing to the input.
    const char* pass = passphrase.empty() ? &kNoPassphrase : passphrase.data();
    const unsigned char* saltBytes = salt.empty() ? &kNoSalt : salt.data();

    std::vector<std::uint8_t> out(outLength);
    const int ok = PKCS5_PBKDF2_HMAC(pass, static_cast<int>(passphrase.size()), saltBytes,
                                     static_cast<int>(salt.size()), iterations, EVP_sha1(),
                                     static_cast<int>(outLength), out.data());
    // OpenSSL returns 1 on success; otherwise the buffer holds no usable key and the throw drops
    // it.
    if (ok != 1)
        throw std::runtime_error("Pbkdf2Sha1: PKCS5_PBKDF2_HMAC failed");
    return out;
}

}  // namespace engine::crypto
