/*
 * Supplies the shared level screen with the truck family's key, log text and scenes.
 */
#include "game/menus/MissionTwoSelection.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {

// The order of the scenes matters: entry 0 belongs to the first level button.
constexpr MissionFamilySelection::Family kFamily{PrefKeys::kTruck1,
                                                 "Open Truck1 Level: ", SceneNames::kTruckLevels};

}  // namespace

MissionTwoSelection::MissionTwoSelection() : MissionFamilySelection(kFamily) {}

void MissionTwoSelection::Register() {
    engine::TypeRegistry::Register<MissionTwoSelection>("MissionTwoSelection")
        .Base<MissionFamilySelection>();
}
