// The cross-promotion cache name of any remote entry.
#include <cstdlib>

#include "engine/services/Application.h"
#include "fuzz/FuzzSetup.h"
#include "game/ads/MiniADdIcon_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string name = MiniADdIcon_script::getFileName(FuzzText(data, size));
    // Whatever the entry, a name that would leave the cache folder is never taken.
    if (engine::Application::IsPlainFileName(name) &&
        (name.find('/') != std::string::npos || name == ".." || name == ".")) {
        std::abort();
    }
    return 0;
}
