/*
 * Supplies the shared level screen with the jet family's key and scenes.
 */
#include "game/menus/MissionFourSelection.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {

// Needs static lifetime, because the base constructor stores a reference and not a copy.
constexpr MissionFamilySelection::Family kFamily{PrefKeys::kJet1, "", SceneNames::kJetLevels};

}  // namespace

MissionFourSelection::MissionFourSelection() : MissionFamilySelection(kFamily) {}

void MissionFourSelection::Register() {
    engine::TypeRegistry::Register<MissionFourSelection>("MissionFourSelection")
        .Base<MissionFamilySelection>();
}
