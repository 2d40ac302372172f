#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Where Application::OpenURL sends a link: the system opener in window runs, a recorder in
/// headless runs.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;

    /// Opens `url`. False when it was refused or could not be handed over.
    virtual bool Open(const std::string& url) = 0;

    /// True when `url` has one of the schemes the game opens (http, https, market; any
    /// letter case) followed by ':', and holds no control characters or spaces. Such a link
    /// starts with a letter, so it can never pass as an option of the opener program.
    static bool IsAllowedLink(std::string_view url);
};

}  // namespace engine
