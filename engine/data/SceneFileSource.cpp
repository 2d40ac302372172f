#include "engine/data/SceneFileSource.h"

#include "engine/core/EngineErrors.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneFile.h"

namespace engine {

SceneFileSource::SceneFileSource(std::filesystem::path scenesFolder)
    : folder(std::move(scenesFolder)) {}

std::filesystem::path SceneFileSource::FileOf(const std::string& name) const {
    return folder / (name + ".json");
}

std::optional<std::string> SceneFileSource::Prepare(const std::string& name) {
    prepared = nullptr;
    // The name comes from data and scenarios; it must stay a file inside the folder.
    if (!SceneFile::IsValidName(name)) {
        return "scene name \"" + name + "\" is not a plain file name";
    }
    const std::filesystem::path file = FileOf(name);
    std::string text;
    if (auto error = JsonFile::ReadText(file, text))
        return error;
    if (auto known = checked.find(name); known != checked.end() && known->second.text == text) {
        prepared = known->second.scene;
        return std::nullopt;
    }
    nlohmann::json document;
    if (auto error = JsonFile::Parse(text, document))
        return file.string() + ": " + *error;
    auto scene = std::make_shared<SceneDescription>();
    if (auto error = SceneFile::Parse(document, file.string(), name, *scene))
        return error;
    prepared = scene;
    checked[name] = {std::move(text), std::move(scene)};
    return std::nullopt;
}

void SceneFileSource::Build(World& world) {
    if (!prepared) {
        ReportEngineError("scene files: Build without a prepared scene");
        return;
    }
    SceneFile::Build(*prepared, world);
}

std::optional<std::string> SceneFileSource::Check(const std::filesystem::path& file) {
    SceneDescription scene;
    return SceneFile::Load(file, file.stem().string(), scene);
}

}  // namespace engine
