#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/SceneDescription.h"

namespace engine {

class World;

/// The scene file format: reading and checking a file whole into a SceneDescription,
/// and building a checked description into the world.
///
/// Top level: "scene" (optional; must be the name the file is loaded as), "templates"
/// (objects with an "id", kept out of the scene), "objects". Object keys: name (required),
/// tag, layer (0..31), active, position, rotation (Euler degrees), scale, components,
/// children. Component keys: "type" (a registered type) and its registered fields.
///
/// References inside a file: "@A/B" names from a root of "objects" (the first match where
/// names repeat); inside a template a path starting with the template root's name looks in
/// that template first; "@template:Id" names a template.
class SceneFile {
  public:
    /// Reads, parses and checks `file` into `scene`. Errors read "FILE: POINTER: PROBLEM"
    /// (FILE as given), or "FILE: line L, column C: PROBLEM" for broken JSON.
    static std::optional<std::string> Load(const std::filesystem::path& file,
                                           const std::string& sceneName, SceneDescription& scene);
    /// Checks an already parsed document; `file` only names it in errors.
    static std::optional<std::string> Parse(const nlohmann::json& document, const std::string& file,
                                            const std::string& sceneName, SceneDescription& scene);
    /// Makes the templates and objects of a checked `scene` in `world`, inside a build:
    /// every object and component first, then the fields (so references reach anywhere
    /// in the file), transforms, tags and layers, and the inactive objects switched off last.
    static void Build(const SceneDescription& scene, World& world);

    /// Whether `name` can name a scene: a plain file name (letters, digits, "_-. ").
    static bool IsValidName(std::string_view name);
};

}  // namespace engine
