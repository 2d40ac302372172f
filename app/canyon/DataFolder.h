#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// The read-only data folder every command of `canyon` plays from.
class DataFolder {
  public:
    /// Why `folder` cannot serve as the game's data (no such folder, not a folder, no build
    /// list in it), naming the folder; nothing when it can.
    static std::optional<std::string> Problem(const std::filesystem::path& folder);
};
