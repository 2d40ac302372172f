/*
 * Holds the difficulty label and registers its address under a text name, with a reset to
 * "Medium".
 */
#include "game/state/Game_Mode.h"

#include "engine/core/TypeRegistry.h"

std::string Game_Mode::CurrentMode = "Medium";

void Game_Mode::Register() {
    engine::TypeRegistry::RegisterStatic("Game_Mode.CurrentMode", &CurrentMode);
    engine::TypeRegistry::RegisterReset("Game_Mode", &ResetForTests);
}

void Game_Mode::ResetForTests() {
    CurrentMode = "Medium";
}
