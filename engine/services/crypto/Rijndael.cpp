/*
 * Encrypts and decrypts single 32-byte blocks with Rijndael, whose state here is twice as wide as
 * that of AES. The constructor expands the key once into round keys; both block methods only read
 * them, so one object serves many blocks in either direction. Each method works on a copy of its
 * input, and decryption applies the inverse steps in reverse order.
 */
#include "engine/services/crypto/Rijndael.h"

#include <stdexcept>
#include <string>

#include <openssl/crypto.h>

namespace engine::crypto {

namespace {

constexpr std::size_t kColumns = 8;  // Nb for a 256-bit block

// The AES S-box (FIPS-197); Rijndael uses it for every block size.
constexpr std::array<std::uint8_t, 256> kSbox = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

// Derived from kSbox so the two can never disagree.
constexpr std::array<std::uint8_t, 256> kInvSbox = [] {
    std::array<std::uint8_t, 256> inv{};
    // The S-box holds each byte value once, so every entry gets written: kSbox[0] is 0x63, so
    // inv[0x63] is 0.
    for (std::size_t i = 0; i < 256; ++i) inv[kSbox[i]] = static_cast<std::uint8_t>(i);
    return inv;
}();

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t XTime(std::uint8_t a) {
    // The cast drops the bit shifted out at the top, and XOR with 0x1b makes up for it: 0x80
    // becomes 0x1b, while 0x57 becomes 0xae.
    return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication, with XOR as the addition. For 0x57 times 3, bit 0 adds 0x57 and
// bit 1 adds 0xae, giving 0xf9.
constexpr std::uint8_t GfMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (b & 1)
            product ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::array<std::uint8_t, 256> MulTable(std::uint8_t factor) {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t i = 0; i < 256; ++i) table[i] = GfMul(static_cast<std::uint8_t>(i), factor);
    return table;
}

// Factors 2 and 3 serve MixColumns, the other four InvMixColumns; the tables leave only lookups
// and XOR at run time.
constexpr auto kMul2 = MulTable(2);
constexpr auto kMul3 = MulTable(3);
constexpr auto kMul9 = MulTable(9);
constexpr auto kMul11 = MulTable(11);
constexpr auto kMul13 = MulTable(13);
constexpr auto kMul14 = MulTable(14);

// Left rotation of rows 1..3 for an 8-column state (row 0 stays); AES's 1, 2, 3 do not apply.
constexpr std::array<std::size_t, 4> kRowShift = {0, 1, 3, 4};

using Block = Rijndael::Block;

// State byte (row, column) sits at index row + 4 * column, the order of the input bytes.
void SubBytes(Block& state, const std::array<std::uint8_t, 256>& box) {
    for (auto& b : state) b = box[b];
}

void ShiftRows(Block& state) {
    for (std::size_t row = 1; row < 4; ++row) {
        // The row is collected apart, as writing in place would overwrite bytes still to be read.
        // In row 3, shift 4, column 5 takes the byte of column (5 + 4) % 8 = 1.
        std::array<std::uint8_t, kColumns> shifted{};
        for (std::size_t col = 0; col < kColumns; ++col)
            shifted[col] = state[row + 4 * ((col + kRowShift[row]) % kColumns)];
        for (std::size_t col = 0; col < kColumns; ++col) state[row + 4 * col] = shifted[col];
    }
}

void InvShiftRows(Block& state) {
    for (std::size_t row = 1; row < 4; ++row) {
        // The same shift with source and target swapped: in row 3 the byte in column 5 goes back
        // to column 1.
        std::array<std::uint8_t, kColumns> shifted{};
        for (std::size_t col = 0; col < kColumns; ++col)
            shifted[(col + kRowShift[row]) % kColumns] = state[row + 4 * col];
        for (std::size_t col = 0; col < kColumns; ++col) state[row + 4 * col] = shifted[col];
    }
}

void MixColumns(Block& state) {
    for (std::size_t col = 0; col < kColumns; ++col) {
        std::uint8_t* c = &state[4 * col];
        // The four inputs are saved first, because each output depends on all of them and is
        // written over one of them.
        const std::uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
        c[0] = kMul2[a0] ^ kMul3[a1] ^ a2 ^ a3;
        c[1] = a0 ^ kMul2[a1] ^ kMul3[a2] ^ a3;
        c[2] = a0 ^ a1 ^ kMul2[a2] ^ kMul3[a3];
        c[3] = kMul3[a0] ^ a1 ^ a2 ^ kMul2[a3];
    }
}

// The factors form the inverse of the MixColumns matrix in the same field, so a change to one
// needs the matching change in the other.
void InvMixColumns(Block& state) {
    for (std::size_t col = 0; col < kColumns; ++col) {
        std::uint8_t* c = &state[4 * col];
        const std::uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
        c[0] = kMul14[a0] ^ kMul11[a1] ^ kMul13[a2] ^ kMul9[a3];
        c[1] = kMul9[a0] ^ kMul14[a1] ^ kMul11[a2] ^ kMul13[a3];
        c[2] = kMul13[a0] ^ kMul9[a1] ^ kMul14[a2] ^ kMul11[a3];
        c[3] = kMul11[a0] ^ kMul13[a1] ^ kMul9[a2] ^ kMul14[a3];
    }
}

// XOR undoes itself, so both directions share this step. `roundKey` must point at kBlockSize
// readable bytes.
void AddRoundKey(Block& state, const std::uint8_t* roundKey) {
    for (std::size_t i = 0; i < Rijndael::kBlockSize; ++i) state[i] ^= roundKey[i];
}

}  // namespace

Rijndael::Rijndael(std::span<const std::uint8_t> key) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        throw std::invalid_argument("Rijndael: key must be 16, 24 or 32 bytes, got " +
                                    std::to_string(key.size()));
    }
    // Standard key expansion on 4-byte words; word i is roundKeys[4 i .. 4 i + 3].
    const std::size_t keyWords = key.size() / 4;
    const std::size_t totalWords = roundKeys.size() / 4;
    for (std::size_t i = 0; i < key.size(); ++i) roundKeys[i] = key[i];

    std::uint8_t roundConstant = 0x01;
    // Each word is the one keyWords earlier XORed with the previous word, which is transformed at
    // some places. With a 16-byte key, word 4 is word 0 XOR the transformed word 3, and word 5 is
    // word 1 XOR word 4.
    for (std::size_t i = keyWords; i < totalWords; ++i) {
        std::array<std::uint8_t, 4> word = {roundKeys[4 * (i - 1)], roundKeys[4 * (i - 1) + 1],
                                            roundKeys[4 * (i - 1) + 2], roundKeys[4 * (i - 1) + 3]};
        if (i % keyWords == 0) {
            // Rotates the word by one byte and substitutes it; the constant, doubled after each
            // use, goes into the first byte only.
            word = {static_cast<std::uint8_t>(kSbox[word[1]] ^ roundConstant), kSbox[word[2]],
                    kSbox[word[3]], kSbox[word[0]]};
            roundConstant = XTime(roundConstant);
        } else if (keyWords > 6 && i % keyWords == 4) {
            // Only a 32-byte key gets here, for example at word 12. The test for more than 6 key
            // words is needed, as a 24-byte key also meets remainder 4, at word 10.
            for (auto& b : word) b = kSbox[b];
        }
        for (std::size_t j = 0; j < 4; ++j)
            roundKeys[4 * i + j] = roundKeys[4 * (i - keyWords) + j] ^ word[j];
    }
}

Rijndael::~Rijndael() {
    // A plain fill of memory about to die may be optimised away; OPENSSL_cleanse is made to
    // withstand that.
    OPENSSL_cleanse(roundKeys.data(), roundKeys.size());
}

Rijndael::Block Rijndael::EncryptBlock(const Block& plaintext) const {
    Block state = plaintext;
    AddRoundKey(state, &roundKeys[0]);
    for (int round = 1; round < kRounds; ++round) {
        SubBytes(state, kSbox);
        ShiftRows(state);
        MixColumns(state);
        AddRoundKey(state, &roundKeys[kBlockSize * round]);
    }
    // The last round has no MixColumns, so it stands outside the loop.
    SubBytes(state, kSbox);
    ShiftRows(state);
    AddRoundKey(state, &roundKeys[kBlockSize * kRounds]);
    return state;
}

Rijndael::Block Rijndael::DecryptBlock(const Block& ciphertext) const {
    Block state = ciphertext;
    AddRoundKey(state, &roundKeys[kBlockSize * kRounds]);
    for (int round = kRounds - 1; round > 0; --round) {
        InvShiftRows(state);
        SubBytes(state, kInvSbox);
        // The key comes off before the columns are unmixed, because encryption added it after
        // mixing them; swapping the two would need transformed round keys.
        AddRoundKey(state, &roundKeys[kBlockSize * round]);
        InvMixColumns(state);
    }
    InvShiftRows(state);
    SubBytes(state, kInvSbox);
    AddRoundKey(state, &roundKeys[0]);
    return state;
}

}  // namespace engine::crypto
