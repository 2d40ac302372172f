#include "engine/services/crypto/Utf8.h"

#include <cstdint>

namespace engine::crypto {

bool Utf8::IsValid(std::string_view text) {
    return !FindInvalid(text).has_value();
}

std::optional<std::size_t> Utf8::FindInvalid(std::string_view text) {
    // Well-formed byte sequences as tabled in the Unicode standard (chapter 3): the range
    // allowed for the second byte is what rules out overlongs, surrogates and > U+10FFFF.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t secondLow = 0x80;
        std::uint8_t secondHigh = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0)
                secondLow = 0xa0;  // overlong below U+0800
            if (lead == 0xed)
                secondHigh = 0x9f;  // surrogates
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0)
                secondLow = 0x90;  // overlong below U+10000
            if (lead == 0xf4)
                secondHigh = 0x8f;  // above U+10FFFF
        } else {
            return i;  // continuation byte, 0xc0/0xc1 overlong lead, or 0xf5..0xff
        }
        if (text.size() - i < length)
            return i;
        const auto second = static_cast<std::uint8_t>(text[i + 1]);
        if (second < secondLow || second > secondHigh)
            return i;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if (next < 0x80 || next > 0xbf)
                return i;
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace engine::crypto
