// The player's options over any options.json: options that load are written back and load
// the same again; a bad file is kept aside byte for byte, never lost, never a crash.
#include <cstdlib>

#include "engine/services/OptionsStore.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::OptionsStore;
    FuzzReset();
    OptionsStore::ResetForTests();
    const std::filesystem::path folder = FuzzFolder("options");
    const std::filesystem::path file = folder / OptionsStore::kFileName;
    FuzzWriteFile(file, data, size);

    OptionsStore::Open(folder);
    if (!std::filesystem::exists(file)) {
        std::filesystem::path aside = file;
        aside += OptionsStore::kBadSuffix;
        if (FuzzReadFile(aside) != FuzzText(data, size) ||
            !(OptionsStore::Current() == engine::GameOptions()))
            std::abort();
        OptionsStore::ResetForTests();
        return 0;
    }
    // Loaded (clamped where out of range): written back, it loads as the same options.
    engine::GameOptions loaded = OptionsStore::Current();
    loaded.invertY = !loaded.invertY;
    if (!OptionsStore::Set(loaded))
        std::abort();
    OptionsStore::Open(folder);
    if (!(OptionsStore::Current() == loaded))
        std::abort();
    OptionsStore::ResetForTests();
    return 0;
}
