// The build settings reader over any settings.json: an error naming the file, or settings
// whose known values the getters and the check read; never a crash.
#include "engine/services/Settings.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Settings;
    static const std::filesystem::path file = FuzzFolder("settings") / "settings.json";
    Settings::ResetForTests();
    FuzzWriteFile(file, data, size);
    if (Settings::Load(file))
        return 0;
    Settings::CheckKnown();
    Settings::GetString(Settings::kApplicationIdentifier);
    Settings::GetString(Settings::kNetwork);
    Settings::GetInt(Settings::kFramesPerSecond, Settings::kDefaultFramesPerSecond);
    Settings::GetInt(Settings::kGuiPassesPerFrame, Settings::kDefaultGuiPassesPerFrame);
    Settings::GetInt(Settings::kRandomSeed);
    Settings::GetFloat(Settings::kRandomSeed);
    Settings::GetBool(Settings::kNetwork);
    return 0;
}
