// The preference store over any prefs.json: a store that loads is written back and loads
// again; a corrupt one is kept aside byte for byte, never lost, never a crash.
#include <cstdlib>

#include "engine/services/PrefStore.h"
#include "fuzz/FuzzSetup.h"

namespace {

// Every file in `folder` other than prefs.json (the corrupt copy kept aside).
std::filesystem::path KeptAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != engine::PrefStore::kFileName)
            return entry.path();
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PrefStore;
    FuzzReset();
    PrefStore::ResetForTests();
    const std::filesystem::path folder = FuzzFolder("prefs");
    const std::filesystem::path file = folder / PrefStore::kFileName;
    FuzzWriteFile(file, data, size);

    PrefStore::Open(folder);
    PrefStore::GetInt("Unlocked");
    PrefStore::GetString("BundleIdentifier");
    if (!std::filesystem::exists(file)) {
        // Corrupt: the same bytes must be kept aside.
        const std::filesystem::path aside = KeptAside(folder);
        if (aside.empty() || FuzzReadFile(aside) != FuzzText(data, size))
            std::abort();
        PrefStore::ResetForTests();
        return 0;
    }
    // Loaded: what the store writes back must load again.
    PrefStore::SetInt("FuzzRound", 1);
    if (!PrefStore::Flush())
        std::abort();
    PrefStore::Open(folder);
    if (!std::filesystem::exists(file) || PrefStore::GetInt("FuzzRound") != 1)
        std::abort();
    PrefStore::ResetForTests();
    return 0;
}
