/*
 * Supplies the shared level screen with the helicopter family's key and scenes.
 */
#include "game/menus/MissionThreeSelection.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {

constexpr MissionFamilySelection::Family kFamily{PrefKeys::kHeli1, "", SceneNames::kHeliLevels};

}  // namespace

MissionThreeSelection::MissionThreeSelection() : MissionFamilySelection(kFamily) {}

// Nothing is added here; the fields and handlers are those registered for the base.
void MissionThreeSelection::Register() {
    engine::TypeRegistry::Register<MissionThreeSelection>("MissionThreeSelection")
        .Base<MissionFamilySelection>();
}
