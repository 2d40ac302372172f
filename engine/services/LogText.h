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
    /// byte shown as '?' and cut after kMaxBytes bytes with "...", so it cannot break or
    /// flood the line.
    static std::string OneLine(std::string_view text);
    /// The system's words for an errno value ("No such file or directory").
    static std::string Errno(int error);
};

}  // namespace engine
