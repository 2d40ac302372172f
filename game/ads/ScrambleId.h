#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VeyAdSdk {

/// The identifier scramble of the remote configuration, its own inverse (it both encodes and
/// decodes). The first character stays, and so does the last one when the length is even; the
/// characters between are swapped pairwise from the left: "abcde" -> "acbed",
/// "abcdef" -> "acbedf". Characters are the code points of UTF-8 text (a text that is not
/// valid UTF-8 is taken byte by byte). Nothing (nullopt) for 4 characters or fewer: such an
/// identifier cannot be decoded.
std::optional<std::string> ScrambleId(std::string_view id);

}  // namespace VeyAdSdk
