#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The read-only data folder every command plays from, and where it is looked for when the
/// command line names none: $CANYON_DATA, then beside the program (`../share/canyon-strike`
/// for an installed one, the checkout's `data/` for one built in `<checkout>/<build>/app/`).
class DataFolder {
  public:
    /// Why `folder` cannot serve as the game's data (no such folder, not a folder, no build
    /// list in it), naming the folder; nothing when it can.
    static std::optional<std::string> Problem(const std::filesystem::path& folder);

    /// The folder to play from, or why there is none.
    struct Found {
        std::filesystem::path folder;
        std::optional<std::string> problem;
    };
    /// `environment` is the value of $CANYON_DATA (null when unset): a folder named there is
    /// the one, good or bad. Else the first usable folder beside `program` (the executable's
    /// path); when none is, the problem lists each place tried.
    static Found Locate(const char* environment, const std::filesystem::path& program);
    /// The places beside `program` that are tried, in order.
    static std::vector<std::filesystem::path> BesideProgram(const std::filesystem::path& program);
    /// The running executable's path (empty when the system does not tell).
    static std::filesystem::path RunningProgram();
};
