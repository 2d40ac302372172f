#include "engine/data/BuildList.h"

#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"
#include "engine/data/SceneFile.h"

namespace engine {

std::optional<std::string> BuildList::Load(const std::filesystem::path& file,
                                           std::vector<std::string>& scenes) {
    nlohmann::json document;
    if (auto error = JsonFile::Read(file, document))
        return error;
    return Check(document, file.string(), scenes);
}

std::optional<std::string> BuildList::LoadText(std::string_view text, const std::string& name,
                                               std::vector<std::string>& scenes) {
    nlohmann::json document;
    if (auto error = JsonFile::Parse(text, document))
        return name + ": " + *error;
    return Check(document, name, scenes);
}

std::optional<std::string> BuildList::Check(const nlohmann::json& document, const std::string& name,
                                            std::vector<std::string>& scenes) {
    const std::string at = name + ": ";
    if (!document.is_object()) {
        return at + "expected {\"scenes\": [...]}, got " + JsonFile::Describe(document);
    }
    for (const auto& [key, unused] : document.items()) {
        if (key != "scenes")
            return at + JsonFile::Child("", key) + ": unknown key (only \"scenes\")";
    }
    if (!document.contains("scenes"))
        return at + "missing \"scenes\"";
    const nlohmann::json& list = document["scenes"];
    if (!list.is_array())
        return at + "/scenes: expected a list of scene names, got " + JsonFile::Describe(list);
    std::vector<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string pointer = JsonFile::Child("/scenes", i);
        if (!list[i].is_string()) {
            return at + pointer + ": expected a scene name, got " + JsonFile::Describe(list[i]);
        }
        std::string name = list[i].get<std::string>();
        // Names become file names under data/scenes.
        if (!SceneFile::IsValidName(name)) {
            return at + pointer + ": \"" + name + "\" is not a plain scene name";
        }
        for (size_t j = 0; j < names.size(); ++j) {
            if (names[j] == name) {
                return at + pointer + ": \"" + name + "\" is listed twice (first at /scenes/" +
                       std::to_string(j) + ")";
            }
        }
        names.push_back(std::move(name));
    }
    scenes = std::move(names);
    return std::nullopt;
}

}  // namespace engine
