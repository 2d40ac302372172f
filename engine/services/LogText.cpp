#include "engine/services/LogText.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/services/crypto/Utf8.h"

namespace engine {
namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

}  // namespace

std::string LogText::OneLine(std::string_view text) {
    // Cut before a character that starts at the limit, not inside it.
    size_t cut = std::min(text.size(), kMaxBytes);
    for (size_t back = 0; cut < text.size() && back < 3 && IsContinuation(text[cut]); ++back) --cut;
    std::string out;
    for (char c : text.substr(0, cut)) {
        auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    out = EscapeInvalidUtf8(out);
    if (cut < text.size())
        out += "...";
    return out;
}

std::string LogText::EscapeInvalidUtf8(std::string_view text) {
    std::string out;
    while (std::optional<size_t> bad = crypto::Utf8::FindInvalid(text)) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[*bad]));
        out.append(text.substr(0, *bad));
        out += hex;
        text.remove_prefix(*bad + 1);
    }
    out.append(text);
    return out;
}

std::string LogText::Errno(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace engine
