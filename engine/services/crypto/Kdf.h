#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::crypto {

/// Key derivation (OpenSSL underneath).
class Kdf {
  public:
    /// PBKDF2-HMAC-SHA1 (RFC 8018). `passphrase` is taken as the exact bytes given (the game
    /// passes UTF-8, no normalisation). Needs iterations >= 1 and 1 <= outLength, and every size
    /// within int; otherwise throws std::invalid_argument. An OpenSSL failure throws
    /// std::runtime_error.
    static std::vector<std::uint8_t> Pbkdf2Sha1(std::string_view passphrase,
                                                std::span<const std::uint8_t> salt, int iterations,
                                                std::size_t outLength);
};

}  // namespace engine::crypto
