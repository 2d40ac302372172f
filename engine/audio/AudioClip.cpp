#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {
namespace {

// The window turns the name into a file under data/audio/, so a name never
// carries a path separator or anything else a file name should not hold.
bool IsPlainNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

bool AudioClip::AssignName(const std::string& clipName) {
    if (!std::all_of(clipName.begin(), clipName.end(), IsPlainNameChar))
        return false;
    name = clipName;  // "" clears the clip
    return true;
}

}  // namespace engine
