#pragma once

#include <filesystem>
#include <ostream>

#include "app/runtime/RuntimeOptions.h"

/// The headless run of `canyon` with no command: the data folder's attract scenario (a first
/// start from an empty store to level 0 won by the autopilot), told one line a step, then a
/// summary. The game's whole debug log goes to a file (`--log`, else attract.log in the
/// game's writable folder), whose path the summary gives; `--print-log` prints it as well.
class AttractRun {
  public:
    explicit AttractRun(RuntimeOptions options);

    /// Exit status: 0 the run reached its end, 1 a step failed, 2 it could not start.
    int Run(std::ostream& out, std::ostream& err);

    /// Where the debug log goes when --log names no file.
    static std::filesystem::path DefaultLogFile(const RuntimeOptions& options);

  private:
    RuntimeOptions options;
};
