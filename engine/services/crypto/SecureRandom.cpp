/*
 * Fills a new buffer from OpenSSL's RAND_bytes and throws on the first failure, so a caller gets
 * all the bytes or none.
 */
#include "engine/services/crypto/SecureRandom.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <openssl/rand.h>

namespace engine::crypto {

std::vector<std::uint8_t> SecureRandom::Bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    // RAND_bytes takes an int count.
    for (std::size_t done = 0; done < count;) {
        // Capped at INT_MAX so that the cast below cannot overflow.
        const std::size_t chunk = std::min<std::size_t>(count - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) {
            throw std::runtime_error("SecureRandom: RAND_bytes failed");
        }
        done += chunk;
    }
    return out;
}

}  // namespace engine::crypto
