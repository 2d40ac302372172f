#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/GameOptions.h"

namespace engine {

/// The player's options (GameOptions), process-wide, kept in `options.json` of their own
/// folder: by default `$XDG_CONFIG_HOME/canyon-strike/` (or `~/.config/canyon-strike/`).
///
/// Each change is written at once, replacing the file atomically as the preference store
/// does. A file that does not parse or holds a wrong member is renamed to
/// `options.json.bad` (replacing an older one) with a debug-log line naming the file and
/// the fault, and the defaults load. A file that is there but cannot be read is left alone
/// and never written over (the options still change for the run). Without a folder (OpenInMemory)
/// nothing is read or written: runs that are not a player's keep the defaults.
class OptionsStore {
  public:
    /// Loads the options of `folder` (created on the first write).
    static void Open(const std::filesystem::path& folder);
    /// The defaults, never written.
    static void OpenInMemory();
    /// `$XDG_CONFIG_HOME/canyon-strike`, else `$HOME/.config/canyon-strike`.
    static std::filesystem::path DefaultFolder();

    static const GameOptions& Current();
    /// Makes `options` current and writes the file (when anything is to write). False (with
    /// a debug-log line) when the write failed; the options stay current either way.
    static bool Set(const GameOptions& options);
    /// Makes `options` current without writing yet (the window's place while it is dragged);
    /// the next Save writes it.
    static void SetUnsaved(const GameOptions& options);
    /// Writes what changed since the last write. True when nothing needed writing.
    static bool Save();
    /// Counts changes: a user of the options re-applies them when it moved on.
    static std::uint64_t Revision();

    /// The action waiting for its new key (the options screen asked), or "".
    static std::string PendingRebind();
    static void RequestRebind(std::string_view action);
    /// Binds `key` to the pending action and writes; false when none was pending.
    static bool CompleteRebind(std::string_view key);
    static void CancelRebind();

    /// The file (empty when in memory).
    static std::filesystem::path FilePath();
    static void ResetForTests();

    static constexpr std::string_view kFileName = "options.json";
    static constexpr std::string_view kBadSuffix = ".bad";
    static constexpr std::string_view kTempPrefix = ".options.tmp";
};

}  // namespace engine
