#pragma once

#include <string>

namespace engine {

/// A sound clip named in scene data ("click", "lvlComplete"); the window plays
/// data/audio/<name>.wav, headless runs record the name.
struct AudioClip {
    std::string name;

    bool AssignName(const std::string& clipName);
    std::string AssetName() const { return name; }
    bool IsSet() const { return !name.empty(); }
};

}  // namespace engine
