#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/GameStates.h"
#include "game/state/Game_Mode.h"
#include "game/state/GlobalScripts.h"
#include "game/state/ObjectiveTypes.h"
#include "kit/KitTypes.h"

void RegisterGameTypes() {
    RegisterKitTypes();
    engine::TypeRegistry::RegisterEnum<GameStates>(
        "GameStates", {{"None", 0}, {"Start", 1}, {"Paused", 2}});
    engine::TypeRegistry::RegisterEnum<ObjectiveTypes>(
        "ObjectiveTypes", {{"Secure", 0}, {"Kill", 1}, {"Rescue", 2}});
    GlobalScripts::Register();
    Game_Mode::Register();
}
