/*
 * Supplies the shared level screen with the enemies family's key, log text and scenes.
 */
#include "game/menus/MissionFifthSelection.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {

// The base class keeps a reference to this object, so it must outlive every screen.
constexpr MissionFamilySelection::Family kFamily{PrefKeys::kEnemy1,
                                                 "Open enemy1 Level: ", SceneNames::kEnemiesLevels};

}  // namespace

MissionFifthSelection::MissionFifthSelection() : MissionFamilySelection(kFamily) {}

void MissionFifthSelection::Register() {
    engine::TypeRegistry::Register<MissionFifthSelection>("MissionFifthSelection")
        .Base<MissionFamilySelection>();
}
