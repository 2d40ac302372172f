// The scenario loader over any file: a clear error, never a crash.
#include <unistd.h>

#include <fstream>

#include "app/runner/Scenario.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOnce();
    static const std::string path =
        "/tmp/canyon-fuzz-scenario-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Scenario scenario;
    Scenario::Load(path, scenario);
    return 0;
}
