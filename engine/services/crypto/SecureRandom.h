#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::crypto {

/// Cryptographically secure random bytes (OpenSSL's RAND_bytes), for salts and IVs.
class SecureRandom {
  public:
    /// Returns `count` random bytes. Throws std::runtime_error if the generator fails: that is
    /// a broken system, never a reason to go on with weaker bytes.
    static std::vector<std::uint8_t> Bytes(std::size_t count);
};

}  // namespace engine::crypto
