#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/runtime/RuntimeOptions.h"

#include "frontend/GameWindow.h"

class SdlAudioMixer;

/// `canyon play`: the game in a window (keyboard and mouse), or a scenario played in the
/// window with screenshots. Also the window run of `canyon` with no command.
class PlayCommand {
  public:
    PlayCommand(CLI::App& app, const RuntimeOptions& options);

    bool Chosen() const { return command->parsed(); }
    /// A window can be opened here (the no-command run then plays in one).
    static bool DisplayAvailable();
    /// Exit status: 0 the game ended (or the scenario passed), 1 a scenario expectation
    /// failed, 2 the game, the window or a screenshot could not be made.
    int Run();

  private:
    /// The window (`scripted`: a scenario drives it) with the mixer as the sound's sink
    /// unless muted; null, with the reason printed, when no window opens.
    std::unique_ptr<GameWindow> OpenWindow(bool scripted, SdlAudioMixer& mixer) const;
    /// The options of this run: links reach the system unless --no-links.
    RuntimeOptions RunOptions() const;
    /// The player's stored options for the window, where the command line leaves them open.
    void TakeStoredOptions(GameWindow::Options& windowOptions) const;
    int RunGame();
    int RunScenario();
    std::optional<std::string> ParseShots();

    const RuntimeOptions& options;
    CLI::App* command = nullptr;
    bool mute = false;
    bool touch = false;
    bool stats = false;
    bool noLinks = false;
    std::optional<std::filesystem::path> eventsFile;
    std::string size = "1280x720";
    std::string quality = "high";
    CLI::Option* sizeOption = nullptr;
    CLI::Option* qualityOption = nullptr;
    std::optional<std::filesystem::path> scenarioFile;
    std::optional<std::filesystem::path> screenshot;
    std::vector<std::string> markShots;  // "MARK=FILE"
    std::map<std::string, std::filesystem::path> shotsAtMarks;
    int width = 1280;
    int height = 720;
};
