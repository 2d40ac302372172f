#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The build list file (data/build.json): {"scenes": ["Start", "Main_Menu", ...]}, the
/// scenes in build-index order.
class BuildList {
  public:
    /// Reads `file` into `scenes`. Errors name the file and the position ("FILE: /scenes/2:
    /// ..."); on an error `scenes` is left as it was. A name listed twice is an error.
    static std::optional<std::string> Load(const std::filesystem::path& file,
                                           std::vector<std::string>& scenes);
};

}  // namespace engine
