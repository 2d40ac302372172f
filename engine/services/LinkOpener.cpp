#include "engine/services/LinkOpener.h"

#include "engine/services/UrlScheme.h"

namespace engine {

bool LinkOpener::IsAllowedLink(std::string_view url) {
    const std::optional<std::string> scheme = UrlScheme::Of(url);
    if (!scheme || (*scheme != "http" && *scheme != "https" && *scheme != "market"))
        return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

}  // namespace engine
