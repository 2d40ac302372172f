#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The scheme part of a web address.
class UrlScheme {
  public:
    /// The lower-case scheme of `url` ("http" of "HTTP://x"): a letter, then letters, digits,
    /// '+', '-' or '.', up to the first ':'. Nothing when `url` has no such part (a plain path).
    static std::optional<std::string> Of(std::string_view url);
};

}  // namespace engine
