/*
 * Converts bytes to Base64 text and back through one alphabet, whose inverse table is built from
 * it at compile time. Encoding packs 3 bytes into a 24-bit group and emits 4 characters. Decoding
 * checks the whole text first and only then unpacks it, so a refused text yields no partial bytes
 * and the second loop needs no checks of its own.
 */
#include "engine/services/crypto/Base64.h"

#include <array>
#include <cstdio>
#include <utility>

namespace engine::crypto {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Lies outside the real values 0..63, so it cannot be taken for one.
constexpr std::uint8_t kInvalid = 0xff;

constexpr std::array<std::uint8_t, 256> kDecodeTable = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}();

std::string DescribeChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    char buffer[16];
    // Space, control bytes and bytes from 0x7f up would be hard to read in a message, so they
    // appear as hex alone.
    if (byte >= 0x21 && byte < 0x7f) {
        std::snprintf(buffer, sizeof(buffer), "'%c' (0x%02x)", c, byte);
    } else {
        std::snprintf(buffer, sizeof(buffer), "byte 0x%02x", byte);
    }
    return buffer;
}

std::nullopt_t Refuse(std::string* error, std::string message) {
    if (error != nullptr)
        *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Bytes 4d 61 6e form 0x4d616e, which splits into 19, 22, 5 and 46 and gives "TWFu".
        const std::uint32_t group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(group >> 18) & 0x3f];
        out += kAlphabet[(group >> 12) & 0x3f];
        out += kAlphabet[(group >> 6) & 0x3f];
        out += kAlphabet[group & 0x3f];
    }
    const std::size_t rest = data.size() - i;
    if (rest == 1) {
        // Missing bytes count as zero bits: a lone 4d gives 19 and 16, hence "TQ==".
        const std::uint32_t group = data[i] << 16;
        out += kAlphabet[(group >> 18) & 0x3f];
        out += kAlphabet[(group >> 12) & 0x3f];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t group = (data[i] << 16) | (data[i + 1] << 8);
        out += kAlphabet[(group >> 18) & 0x3f];
        out += kAlphabet[(group >> 12) & 0x3f];
        out += kAlphabet[(group >> 6) & 0x3f];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text, std::string* error) {
    // A file saved by an editor may end in one line break; anything more is not ours.
    if (text.ends_with("\r\n")) {
        text.remove_suffix(2);
    } else if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    if (text.size() % 4 != 0) {
        return Refuse(error,
                      "Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");
    }

    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // In a text of 8 characters just offsets 6 and 7 pass.
            if (i + 2 < text.size()) {
                return Refuse(error, "Base64 '=' at offset " + std::to_string(i) +
                                         " is not in the last two places");
            }
            ++padding;
        } else if (kDecodeTable[static_cast<unsigned char>(c)] == kInvalid) {
            return Refuse(error, "Base64 invalid character " + DescribeChar(c) + " at offset " +
                                     std::to_string(i));
        } else if (padding > 0) {
            return Refuse(error,
                          "Base64 data character at offset " + std::to_string(i) + " after '='");
        }
    }

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            const std::uint32_t value = c == '=' ? 0 : kDecodeTable[static_cast<unsigned char>(c)];
            group = (group << 6) | value;
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        out.push_back(static_cast<std::uint8_t>(group >> 8));
        out.push_back(static_cast<std::uint8_t>(group));
    }
    // Each '=' was decoded as zero bits and produced one byte too many: "TQ==" gives 4d 00 00, and
    // dropping 2 leaves 4d. Empty text has no padding and yields an empty result, not a refusal.
    out.resize(out.size() - padding);
    return out;
}

}  // namespace engine::crypto
