// The cross-promotion cache name of any remote entry: the entry's last path segment
// without its extension, or the whole entry when it has no '/' or no '.'.
#include <cstdlib>

#include "fuzz/FuzzSetup.h"
#include "game/ads/MiniADdIcon_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string entry = FuzzText(data, size);
    const std::string name = MiniADdIcon_script::getFileName(entry);
    const bool hasPath = entry.find('/') != std::string::npos;
    const bool hasDot = entry.find('.') != std::string::npos;
    if (!hasPath || !hasDot) {
        if (name != entry)
            std::abort();
        return 0;
    }
    // Taken from the last segment: no '/' in it, and it is where that segment starts.
    const std::string segment = entry.substr(entry.rfind('/') + 1);
    if (name.find('/') != std::string::npos || segment.rfind(name, 0) != 0)
        std::abort();
    return 0;
}
