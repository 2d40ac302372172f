#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::crypto {

/// Strict UTF-8 checks for decrypted text.
class Utf8 {
  public:
    /// True when `text` is well-formed UTF-8: shortest forms only, no surrogates
    /// (U+D800..U+DFFF), nothing above U+10FFFF, no truncated sequence.
    static bool IsValid(std::string_view text);

    /// Offset of the first byte where `text` stops being well-formed UTF-8 (the start of the bad
    /// sequence), or nullopt when all of it is well-formed.
    static std::optional<std::size_t> FindInvalid(std::string_view text);
};

}  // namespace engine::crypto
