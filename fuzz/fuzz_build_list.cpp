// The build list reader over any build.json: an error that leaves the list as it was, or
// the scenes, each a valid scene name listed once; never a crash.
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = FuzzFolder("build-list") / "build.json";
    FuzzWriteFile(file, data, size);
    const std::vector<std::string> before = {"Kept"};
    std::vector<std::string> scenes = before;
    if (engine::BuildList::Load(file, scenes)) {
        if (scenes != before)
            std::abort();
        return 0;
    }
    std::set<std::string> seen;
    for (const std::string& name : scenes) {
        if (!engine::SceneFile::IsValidName(name) || !seen.insert(name).second)
            std::abort();
    }
    return 0;
}
