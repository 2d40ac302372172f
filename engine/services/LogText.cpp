#include "engine/services/LogText.h"

#include <system_error>

namespace engine {

std::string LogText::OneLine(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kMaxBytes)) {
        auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    if (text.size() > kMaxBytes)
        out += "...";
    return out;
}

std::string LogText::Errno(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace engine
