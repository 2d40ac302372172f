/*
 * Holds the current level index and registers its address under a text name, with a reset to 0.
 */
#include "game/state/GlobalScripts.h"

#include "engine/core/TypeRegistry.h"

int32_t GlobalScripts::CurrLevelIndex = 0;

void GlobalScripts::Register() {
    engine::TypeRegistry::RegisterStatic("GlobalScripts.CurrLevelIndex", &CurrLevelIndex);
    engine::TypeRegistry::RegisterReset("GlobalScripts", &ResetForTests);
}

void GlobalScripts::ResetForTests() {
    CurrLevelIndex = 0;
}
