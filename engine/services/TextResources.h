#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Text resources by name. The build embeds every file of `data/resources/` under its file
/// name without the last extension ("com.canyonstrike.game.txt" -> "com.canyonstrike.game");
/// see cmake/EmbedResources.cmake. Texts may hold any bytes.
///
/// Two layers: the compiled-in one (filled by the generated RegisterEmbeddedResources) and a
/// runtime one (Add) that wins over it and is the only one ResetForTests clears.
class TextResources {
  public:
    /// Adds or replaces a runtime resource.
    static void Add(std::string name, std::string text);
    /// Adds or replaces a compiled-in resource (called by the generated registration code).
    static void AddCompiled(std::string name, std::string text);

    /// The text of `name`, runtime layer first; null when there is none. The pointer stays
    /// valid until `name` is added again in the same layer or the layer is cleared.
    static const std::string* Find(std::string_view name);

    /// Drops the runtime layer; compiled-in resources stay.
    static void ResetForTests();
};

}  // namespace engine
