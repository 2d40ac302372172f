#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

/// The line under the results of `canyon autoplay` that tells the level being played, on a
/// terminal only: redrawn in place, cleared before each result line.
class AutoplayProgress {
  public:
    /// Shown when `out` is a terminal and `shown` holds.
    AutoplayProgress(std::FILE* out, bool shown, std::string mode, std::size_t levels);

    /// `level` starts; `won` of those played so far were won.
    void Playing(int level, int won);
    /// The level has ended: the line goes before its result is printed.
    void Clear();

  private:
    std::FILE* out;
    bool shown;
    std::string mode;
    std::size_t levels;
    std::size_t played = 0;
};
