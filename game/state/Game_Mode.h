#pragma once

#include <string>

/// The difficulty label. Only "Easy", "Medium" and "Hard" mean anything; it is
/// not stored, so every start of the application begins in "Medium".
class Game_Mode {
  public:
    static std::string CurrentMode;

    static void Register();
    static void ResetForTests();
};
