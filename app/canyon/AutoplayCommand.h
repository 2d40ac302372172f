#pragma once

#include <CLI/CLI.hpp>

#include "app/runtime/RuntimeOptions.h"

/// `canyon autoplay`: the autopilot plays levels headless and reports each.
class AutoplayCommand {
  public:
    AutoplayCommand(CLI::App& app, const RuntimeOptions& options);

    bool Chosen() const { return command->parsed(); }
    /// Exit status: 0 when every level played was won, 1 otherwise, 2 when the
    /// game could not start.
    int Run();

  private:
    const RuntimeOptions& options;
    CLI::App* command = nullptr;
    int level = -1;
    bool all = false;
    bool verbose = false;
    bool idle = false;
    std::string mode = "Medium";
    uint64_t seed = 1;
    double maxSeconds = 600;
};
