#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/LinkOpener.h"

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalNetwork };

/// Facts about the running application and its two folders. Process-wide.
class Application {
  public:
    static constexpr std::string_view kDefaultIdentifier = "com.canyonstrike.game";
    static constexpr std::string_view kHostPlatform = "Linux";
    /// Longest name WriteWritableFile accepts, in bytes.
    static constexpr size_t kMaxFileNameBytes = 200;

    /// The setting "application_identifier", else "com.canyonstrike.game".
    static std::string Identifier();
    /// The setting "platform", else the host platform "Linux".
    static std::string Platform();
    static bool IsAndroid();

    /// The read-only data folder ("./data" unless set).
    static std::filesystem::path DataFolder();
    static void SetDataFolder(std::filesystem::path folder);
    /// The writable folder: as set, else $XDG_DATA_HOME/canyon-strike, else
    /// ~/.local/share/canyon-strike. Created on first use (a failure is printed once).
    static std::filesystem::path WritableFolder();
    static void SetWritableFolder(std::filesystem::path folder);

    /// From the setting "network": "wifi" (the default) local network, "carrier", "offline"
    /// not reachable; any other value is reported once on standard error and reads as wifi.
    static NetworkReachability Reachability();

    /// Records a "link" trace entry, then hands `url` to the installed opener.
    static void OpenURL(std::string url);
    /// Installs the opener (the recorder is installed by default); null restores the recorder.
    static void SetLinkOpener(std::unique_ptr<LinkOpener> opener);
    static LinkOpener& GetLinkOpener();

    /// Asks the frame loop to end the run; records a "quit" trace entry.
    static void Quit();
    static bool QuitRequested();
    /// A restarted run starts with no quit pending.
    static void ClearQuit();

    static void SetKeepScreenAwake(bool awake);
    static bool KeepScreenAwake();

    /// Files of the data folder whose path relative to it matches `pattern` ('/'-separated;
    /// '*' matches any run of characters within one name, e.g. "scenes/*.json"), sorted.
    /// Regular files only; a pattern with an empty, "." or ".." part matches nothing.
    static std::vector<std::string> ListDataFiles(std::string_view pattern);
    /// The data-folder path of `relPath`, or nothing (with the reason in `error`) when it is
    /// empty, absolute, holds a "." or ".." part, a '\' or a NUL.
    static std::optional<std::filesystem::path> DataFilePath(std::string_view relPath,
                                                             std::string* error = nullptr);
    /// The whole file `relPath` of the data folder; nothing (reason in `error`) when the path
    /// is refused or the file cannot be read.
    static std::optional<std::string> ReadDataFile(std::string_view relPath,
                                                   std::string* error = nullptr);

    /// True for a plain file name the writable folder may hold: 1..200 bytes, no '/', '\' or
    /// NUL, not starting with '.' (temp files, "." and ".."), not the preference store's
    /// files ("prefs.json*").
    static bool IsPlainFileName(std::string_view name);
    /// False also for a name that is not plain.
    static bool WritableFileExists(std::string_view name);
    /// Nothing when the name is not plain or the file cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadWritableFile(std::string_view name);
    /// Replaces the file atomically (temp file, fsync, rename). False when the name is not
    /// plain or the write failed, with the reason in `error`; the caller reports it.
    static bool WriteWritableFile(std::string_view name, const std::vector<std::uint8_t>& bytes,
                                  std::string* error = nullptr);

    /// Folders, flags and opener back to their defaults.
    static void ResetForTests();
};

}  // namespace engine
