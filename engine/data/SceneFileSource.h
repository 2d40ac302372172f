#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/SceneSource.h"
#include "engine/data/SceneDescription.h"

namespace engine {

/// Scenes from the scene files of a folder: scene "Name" is "<folder>/Name.json".
/// Prepare reads and checks a file whole, so a scene with an error never loads. A file read
/// again with the same text is not parsed again: its checked description is kept (levels
/// reload their scene each time they start).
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
    struct Checked {
        std::string text;
        std::shared_ptr<const SceneDescription> scene;
    };

    std::filesystem::path folder;
    std::shared_ptr<const SceneDescription> prepared;
    std::unordered_map<std::string, Checked> checked;  // by scene name
};

}  // namespace engine
