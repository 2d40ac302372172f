#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/services/crypto/Rijndael.h"

namespace engine::crypto {

/// CBC chaining over Rijndael-256 and PKCS#7 padding to its 32-byte block.
class Cbc {
  public:
    static constexpr std::size_t kBlockSize = Rijndael::kBlockSize;
    static constexpr std::size_t kIvSize = Rijndael::kBlockSize;

    /// Encrypts whole blocks, no padding. `iv` must be 32 bytes and `plaintext.size()` a
    /// multiple of 32 (zero included); otherwise throws std::invalid_argument.
    static std::vector<std::uint8_t> Encrypt(const Rijndael& cipher,
                                             std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> plaintext);

    /// Decrypts whole blocks, padding left in place. Same size rules as Encrypt: callers
    /// reading untrusted data check the length first and report it themselves.
    static std::vector<std::uint8_t> Decrypt(const Rijndael& cipher,
                                             std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> ciphertext);

    /// Appends 1..32 bytes of PKCS#7 padding (a whole block when the size is already a
    /// multiple of 32), so the result is always a non-empty multiple of 32.
    static std::vector<std::uint8_t> Pad(std::span<const std::uint8_t> data);

    /// Strips PKCS#7 padding after a full check: the size is a non-empty multiple of 32, the last
    /// byte n is 1..32 and all of the last n bytes equal n. Returns nullopt when any of it fails.
    static std::optional<std::vector<std::uint8_t>> Unpad(std::span<const std::uint8_t> padded);
};

}  // namespace engine::crypto
