#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The persistent key-value store: 32-bit signed integers and texts by key, process-wide.
///
/// The file is `prefs.json` in the folder given to Open, a JSON object of two maps:
///     {"ints": {"Unlocked": 3}, "strings": {"BundleIdentifier": "com.example"}}
/// A key lives in exactly one of the maps. Both maps are optional; any other member, a
/// non-integer or out-of-range value in "ints", a non-text value in "strings", a key in
/// both maps, a key written twice in one object, or any byte after the JSON value (a NUL
/// included) makes the file corrupt.
///
/// Values change in memory only; the file is written by Flush (explicit, by the game) and by
/// Save (the engine's own write-out on pause and at quit, and on Close). Every write replaces
/// the file atomically (temp file in the same folder, fsync, rename, fsync of the folder), so
/// a process killed at any moment leaves either the old or the new file.
class PrefStore {
  public:
    /// Opens the store in `folder` (created if missing): removes stale `.prefs.tmp*` files,
    /// then loads `prefs.json`. A file that does not parse or has the wrong shape is renamed
    /// to `prefs.json.corrupt-<unix time>` with one debug-log line and defaults are served.
    /// A file that exists but cannot be read is left alone, reported, and writes are refused
    /// so that it is never overwritten. An open store is closed (and saved) first.
    static void Open(const std::filesystem::path& folder);

    /// The integer stored under `key`; `def` when absent or stored as a text.
    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0);
    /// The text stored under `key`; `def` when absent or stored as an integer.
    static std::string GetString(std::string_view key, std::string def = "");
    /// Stores an integer under `key`, replacing a text stored under it.
    static void SetInt(std::string_view key, std::int32_t value);
    /// Stores a text under `key`, replacing an integer stored under it. Keys and texts must
    /// be valid UTF-8 (the file is JSON); anything else is refused with a debug-log line.
    static void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of either type.
    static bool HasKey(std::string_view key);
    /// Removes `key` (either type).
    static void DeleteKey(std::string_view key);

    /// The game's explicit flush: records a "flush" trace entry and writes the file now, even
    /// when nothing changed. False (with a debug-log line) when the store is not open or the
    /// write failed; the values stay in memory either way and a failed write is not retried.
    static bool Flush();
    /// The engine's write-out on pause and at quit: writes only when something changed since
    /// the last good write, with no "flush" entry. Same result rules as Flush.
    static bool Save();
    /// Saves pending changes, then forgets all values and the folder.
    static void Close();

    /// True between Open and Close.
    static bool IsOpen();
    /// The store's file (empty path when not open).
    static std::filesystem::path FilePath();

    /// What makes `text` a corrupt store file, or nothing when Open would load it: the
    /// store's reader on a byte buffer, without any file or state.
    static std::optional<std::string> ProblemWith(std::string_view text);

    /// Forgets everything without touching any file.
    static void ResetForTests();

    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kTempPrefix = ".prefs.tmp";
};

}  // namespace engine
