#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Texts made fit for one log or error line.
class LogText {
  public:
    /// Bytes kept of a text from outside before it is cut.
    static constexpr std::size_t kMaxBytes = 200;

    /// `text` (a name, a link, a library message: anything from outside) with every control
    /// byte shown as '?', every byte that is not well-formed UTF-8 as "\xHH", and cut after
    /// kMaxBytes bytes with "...", so it cannot break, corrupt or flood the line.
    static std::string OneLine(std::string_view text);
    /// `text` with every byte that is not part of well-formed UTF-8 written as "\xHH"
    /// (upper-case hex); well-formed text comes back unchanged.
    static std::string EscapeInvalidUtf8(std::string_view text);
    /// The system's words for an errno value ("No such file or directory").
    static std::string Errno(int error);
};

}  // namespace engine
