#pragma once

#include <cstdint>

/// Process-wide state that outlives scene changes: the level mission play
/// shows or is about to show. Its persistent mirror is "CurrentMission".
class GlobalScripts {
  public:
    static int32_t CurrLevelIndex;

    static void Register();
    static void ResetForTests();
};
