#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::crypto {

/// Rijndael with a 256-bit (32-byte) block: the block size AES left out, which no maintained
/// library offers. Keys of 128, 192 or 256 bits; with this block every key size runs 14 rounds.
/// Holds the expanded key, wiped when the object goes away.
class Rijndael {
  public:
    static constexpr std::size_t kBlockSize = 32;
    using Block = std::array<std::uint8_t, kBlockSize>;

    /// `key` must be 16, 24 or 32 bytes; any other size throws std::invalid_argument.
    explicit Rijndael(std::span<const std::uint8_t> key);
    ~Rijndael();
    Rijndael(const Rijndael&) = default;
    Rijndael& operator=(const Rijndael&) = default;

    /// Encrypts one 32-byte block.
    Block EncryptBlock(const Block& plaintext) const;
    /// Decrypts one 32-byte block.
    Block DecryptBlock(const Block& ciphertext) const;

  private:
    static constexpr int kRounds = 14;

    // Round key r is bytes [32 r, 32 r + 32), laid out like the state (column-major).
    std::array<std::uint8_t, kBlockSize*(kRounds + 1)> roundKeys{};
};

}  // namespace engine::crypto
