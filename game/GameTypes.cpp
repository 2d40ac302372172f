#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdPlacements.h"
#include "game/camera/CamDummyDelay.h"
#include "game/mission/AssociatedObject.h"
#include "game/mission/KQ27_Mission_Handler.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Level.h"
#include "game/mission/LevelIntro.h"
#include "game/mission/MissionKitHooks.h"
#include "game/mission/Objective.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/mission/TimeController.h"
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
    VeyAdSdk::AdIDs::Register();
    AdPlacements::Register();
    AssociatedObject::Register();
    Objective::Register();
    Level::Register();
    CamDummyDelay::Register();
    Pexari_ObjectiveHandler::Register();
    KQ27_Mission_Handler::Register();
    LevelIntro::Register();
    Kq27_Game_Controller::Register();
    KQ27_Panels_Handler::Register();
    TimeController::Register();
    MissionKitHooks::Install();
}
