/*
 * Chains a 32-byte block cipher over a buffer, and adds or strips the padding that makes a buffer
 * fit. Encrypt and Decrypt check the sizes before they touch a block and treat padding as ordinary
 * data: a caller pads before encrypting and unpads after decrypting. No state outlives a call, so
 * the IV is passed each time.
 */
#include "engine/services/crypto/Cbc.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::crypto {

namespace {

void CheckSizes(const char* what, std::span<const std::uint8_t> iv,
                std::span<const std::uint8_t> data) {
    if (iv.size() != Cbc::kIvSize) {
        throw std::invalid_argument(std::string("Cbc::") + what + ": IV must be 32 bytes, got " +
                                    std::to_string(iv.size()));
    }
    if (data.size() % Cbc::kBlockSize != 0) {
        throw std::invalid_argument(std::string("Cbc::") + what + ": " +
                                    std::to_string(data.size()) +
                                    " bytes is not a whole number of 32-byte blocks");
    }
}

// Copies a full block without checking the length, so the span must hold at least 32 bytes;
// CheckSizes has ensured that for both callers.
Rijndael::Block LoadBlock(std::span<const std::uint8_t> bytes) {
    Rijndael::Block block;
    std::copy_n(bytes.begin(), block.size(), block.begin());
    return block;
}

}  // namespace

std::vector<std::uint8_t> Cbc::Encrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                       std::span<const std::uint8_t> plaintext) {
    CheckSizes("Encrypt", iv, plaintext);
    std::vector<std::uint8_t> out(plaintext.size());
    Rijndael::Block chain = LoadBlock(iv);
    for (std::size_t offset = 0; offset < plaintext.size(); offset += kBlockSize) {
        Rijndael::Block block = LoadBlock(plaintext.subspan(offset, kBlockSize));
        for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= chain[i];
        // The ciphertext just made is both the output and the mask for the next block, so the
        // blocks must be done in order.
        chain = cipher.EncryptBlock(block);
        std::copy(chain.begin(), chain.end(), out.begin() + offset);
    }
    return out;
}

std::vector<std::uint8_t> Cbc::Decrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                       std::span<const std::uint8_t> ciphertext) {
    CheckSizes("Decrypt", iv, ciphertext);
    std::vector<std::uint8_t> out(ciphertext.size());
    Rijndael::Block chain = LoadBlock(iv);
    for (std::size_t offset = 0; offset < ciphertext.size(); offset += kBlockSize) {
        const Rijndael::Block block = LoadBlock(ciphertext.subspan(offset, kBlockSize));
        const Rijndael::Block plain = cipher.DecryptBlock(block);
        for (std::size_t i = 0; i < kBlockSize; ++i) out[offset + i] = plain[i] ^ chain[i];
        // The next block is unmasked with this ciphertext block, not with its plaintext, mirroring
        // Encrypt.
        chain = block;
    }
    return out;
}

std::vector<std::uint8_t> Cbc::Pad(std::span<const std::uint8_t> data) {
    // 30 bytes get 2 bytes of value 2; 32 bytes get 32 of value 32, so that Unpad always finds a
    // count to read.
    const std::size_t count = kBlockSize - data.size() % kBlockSize;
    std::vector<std::uint8_t> out(data.begin(), data.end());
    out.insert(out.end(), count, static_cast<std::uint8_t>(count));
    return out;
}

std::optional<std::vector<std::uint8_t>> Cbc::Unpad(std::span<const std::uint8_t> padded) {
    if (padded.empty() || padded.size() % kBlockSize != 0)
        return std::nullopt;
    const std::uint8_t count = padded.back();
    // Look at the whole last block every time, so the work does not depend on where the
    // padding goes wrong.
    bool bad = count == 0 || count > kBlockSize;
    const std::size_t lastBlock = padded.size() - kBlockSize;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        // With count 3 the places 29..31 are compared. A count of 0 or above 32 selects none, but
        // then `bad` is already set.
        const bool inPadding = i >= kBlockSize - count;
        bad |= inPadding && padded[lastBlock + i] != count;
    }
    if (bad)
        return std::nullopt;
    return std::vector<std::uint8_t>(padded.begin(), padded.end() - count);
}

}  // namespace engine::crypto
