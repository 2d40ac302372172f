#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

/// Standard Base64 (RFC 4648 alphabet `A-Z a-z 0-9 + /`, `=` padding), decoded strictly.
class Base64 {
  public:
    /// Encodes with padding and no line breaks.
    static std::string Encode(std::span<const std::uint8_t> data);

    /// Decodes `text` after stripping at most one trailing "\n" or "\r\n". Refused (nullopt): a
    /// length that is not a multiple of 4, any character outside the alphabet (whitespace
    /// included), '=' anywhere but the last two places, or '=' followed by a data character.
    /// When refused and `error` is given, it receives what is wrong and at which offset.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text,
                                                           std::string* error = nullptr);
};

}  // namespace engine::crypto
