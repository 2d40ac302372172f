#pragma once

#include <string>

/// Names from scene data that pick a file in a data folder (a texture, a sound).
class DataFileName {
  public:
    /// A plain file name by the clip-name rule and not hidden, so scene data cannot reach
    /// outside its folder.
    static bool IsPlain(const std::string& name);
};
