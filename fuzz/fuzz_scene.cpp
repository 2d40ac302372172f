// The scene loader over any file: errors, never a crash.
#include "engine/data/JsonFile.h"
#include "engine/data/SceneDescription.h"
#include "engine/data/SceneFile.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOnce();
    FuzzReset();
    nlohmann::json document;
    if (engine::JsonFile::Parse(FuzzText(data, size), document))
        return 0;
    engine::SceneDescription description;
    engine::SceneFile::Parse(document, "fuzz.json", "Lobby", description);
    return 0;
}
