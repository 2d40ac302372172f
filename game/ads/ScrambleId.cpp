#include "game/ads/ScrambleId.h"

#include <utility>
#include <vector>

#include "engine/services/crypto/Utf8.h"

namespace VeyAdSdk {
namespace {

constexpr std::size_t kShortestId = 5;

// Splits into characters: whole UTF-8 sequences, or single bytes when the text is not UTF-8.
std::vector<std::string_view> Characters(std::string_view text) {
    const bool utf8 = engine::crypto::Utf8::IsValid(text);
    std::vector<std::string_view> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        if (utf8) {
            while (i + length < text.size() &&
                   (static_cast<unsigned char>(text[i + length]) & 0xc0) == 0x80) {
                ++length;
            }
        }
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

}  // namespace

std::optional<std::string> ScrambleId(std::string_view id) {
    std::vector<std::string_view> characters = Characters(id);
    const std::size_t count = characters.size();
    if (count < kShortestId)
        return std::nullopt;
    // The middle runs from 1 to the last character (odd count) or the one before it (even).
    const std::size_t middleEnd = count % 2 == 0 ? count - 1 : count;
    for (std::size_t i = 1; i + 1 < middleEnd; i += 2) std::swap(characters[i], characters[i + 1]);
    std::string result;
    result.reserve(id.size());
    for (std::string_view c : characters) result += c;
    return result;
}

}  // namespace VeyAdSdk
