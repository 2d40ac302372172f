/*
 * Prepare loads a named file into a held description and Build turns that description into world
 * objects, so a Prepare must succeed before Build. The two share only the `prepared` slot. Check
 * takes the same loading path but drops the description and keeps just the error.
 */
#include "engine/data/SceneFileSource.h"

#include "engine/core/EngineErrors.h"
#include "engine/data/SceneFile.h"

namespace engine {

SceneFileSource::SceneFileSource(std::filesystem::path scenesFolder)
    : folder(std::move(scenesFolder)) {}

std::filesystem::path SceneFileSource::FileOf(const std::string& name) const {
    return folder / (name + ".json");
}

std::optional<std::string> SceneFileSource::Prepare(const std::string& name) {
    // Cleared first, so after a failure below Build finds nothing instead of an earlier scene.
    prepared.reset();
    // The name comes from data and scenarios; it must stay a file inside the folder.
    if (!SceneFile::IsValidName(name)) {
        return "scene name \"" + name + "\" is not a plain file name";
    }
    SceneDescription scene;
    if (auto error = SceneFile::Load(FileOf(name), name, scene))
        return error;
    prepared = std::move(scene);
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
