#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime/RuntimeOptions.h"
#include "engine/core/World.h"
#include "engine/data/SceneFileSource.h"

/// Everything a run of the game needs around the engine: settings, folders,
/// the preference store, the type registry, the build list and the scene files,
/// and the World with its fixed-step frame loop. Shared by the scenario runner,
/// the autopilot and the window.
class GameRuntime {
  public:
    explicit GameRuntime(RuntimeOptions options);
    ~GameRuntime();

    /// Reads the settings file of `options` and applies its overrides.
    static std::optional<std::string> LoadSettings(const RuntimeOptions& options);
    /// Reads the settings and the build list, opens the store; the error text
    /// names what and where.
    std::optional<std::string> Boot();

    /// A fresh World with the build list, the scene files and the quit hooks.
    engine::World& StartWorld();
    /// Loads `scene`, or build index 0 when none is given.
    bool LoadStartScene(const std::optional<std::string>& scene);
    /// One frame of the fixed step; paced to the wall clock while a sequence
    /// waits on a web request.
    void StepFrame();
    /// The game's quit: quit callbacks, then the store is written.
    void Quit();
    /// Ends the World (no quit callbacks).
    void EndWorld();
    /// Quit, reset every static, the store read again and a new World with no scene yet.
    void Reset();
    /// Reset, then the World at `scene` (or build index 0).
    bool Restart(const std::optional<std::string>& scene);

    bool QuitRequested() const;
    engine::World& World() { return *world; }
    bool HasWorld() const { return world != nullptr; }
    double FixedStep() const { return fixedStep; }
    const RuntimeOptions& Options() const { return options; }
    const std::vector<std::string>& BuildList() const { return buildList; }

  private:
    /// The player's options from their folder (or the defaults in memory), read again on
    /// every start as the store is.
    void OpenOptions() const;

    RuntimeOptions options;
    std::vector<std::string> buildList;
    std::unique_ptr<engine::SceneFileSource> sceneSource;
    std::unique_ptr<engine::World> world;
    double fixedStep = 1.0 / 60.0;
    int guiPasses = 2;
};
