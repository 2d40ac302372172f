// The scene loader over any file, loaded as the scene the file names (or "Lobby" when it
// names none) so that every scene name reaches the checks past "scene": errors, never a
// crash. A file that checks is built into a world, without starting its behaviours.
#include "engine/core/World.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneDescription.h"
#include "engine/data/SceneFile.h"
#include "fuzz/FuzzSetup.h"

namespace {

std::string SceneNameOf(const nlohmann::json& document) {
    if (document.is_object()) {
        const auto name = document.find("scene");
        if (name != document.end() && name->is_string())
            return name->get<std::string>();
    }
    return "Lobby";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOnce();
    FuzzReset();
    nlohmann::json document;
    if (engine::JsonFile::Parse(FuzzText(data, size), document))
        return 0;
    engine::SceneDescription description;
    if (engine::SceneFile::Parse(document, "fuzz.json", SceneNameOf(document), description))
        return 0;
    engine::World world;
    world.BeginBuild();
    engine::SceneFile::Build(description, world);
    return 0;
}
