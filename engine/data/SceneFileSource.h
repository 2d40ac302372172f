#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/SceneSource.h"
#include "engine/data/SceneDescription.h"

namespace engine {

/// Scenes from the scene files of a folder: scene "Name" is "<folder>/Name.json".
/// Prepare reads and checks a file whole, so a scene with an error never loads.
class SceneFileSource : public SceneSource {
  public:
    explicit SceneFileSource(std::filesystem::path scenesFolder);

    /// Reads and checks scene `name`; the error reads "FILE: POINTER: PROBLEM".
    std::optional<std::string> Prepare(const std::string& name) override;
    /// Makes the scene prepared last inside `world` (the World runs it inside a build).
    void Build(World& world) override;

    /// The file scene `name` is read from.
    std::filesystem::path FileOf(const std::string& name) const;
    const std::filesystem::path& Folder() const { return folder; }

    /// Checks one scene file alone (tools, tests); its scene name is the file's stem.
    static std::optional<std::string> Check(const std::filesystem::path& file);

  private:
    std::filesystem::path folder;
    std::optional<SceneDescription> prepared;
};

}  // namespace engine
