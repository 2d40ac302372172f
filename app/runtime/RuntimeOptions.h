#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// What every way of running the game accepts on the command line.
struct RuntimeOptions {
    std::filesystem::path dataFolder = "data";
    std::optional<std::filesystem::path> homeFolder;    // default: the user's data folder
    /// Where the player's options file lives; default: the home folder when one is given,
    /// else the options stay in memory (runs that are not a player's).
    std::optional<std::filesystem::path> optionsFolder;
    std::optional<std::filesystem::path> settingsFile;  // default: <data>/settings.json
    std::vector<std::string> settingOverrides;          // "key=value"
    std::optional<std::string> platform;
    bool offline = false;
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> traceFile;
    bool echoLog = false;
    /// Links go to the system's opener (xdg-open); otherwise they are only recorded.
    bool systemLinks = false;
};
