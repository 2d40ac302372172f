#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The build list file (data/build.json): {"scenes": ["Start", "Main_Menu", ...]}, the
/// scenes in build-index order.
class BuildList {
  public:
    /// Reads `file` into `scenes`. Errors name the file and the position ("FILE: /scenes/2:
    /// ..."); on an error `scenes` is left as it was. A name listed twice is an error.
    static std::optional<std::string> Load(const std::filesystem::path& file,
                                           std::vector<std::string>& scenes);
    /// Load on the bytes of a build list; `name` stands for FILE in the errors.
    static std::optional<std::string> LoadText(std::string_view text, const std::string& name,
                                               std::vector<std::string>& scenes);

  private:
    static std::optional<std::string> Check(const nlohmann::json& document, const std::string& name,
                                            std::vector<std::string>& scenes);
};

}  // namespace engine
