#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The game's debug log: one entry per call, the text exactly as given.
/// Entries are always kept in memory (tests and scenario expectations read
/// them); a run can also write them to a file and to standard output.
class DebugLog {
  public:
    static void Log(std::string text);

    static const std::vector<std::string>& Entries();
    static void Clear();

    /// Every later entry is also written to `file` (truncated first), one per line.
    static void SetFile(const std::filesystem::path& file);
    static void CloseFile();
    /// Every later entry is also printed to standard output.
    static void SetEcho(bool echo);
};

}  // namespace engine
