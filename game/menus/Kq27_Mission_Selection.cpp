#include "game/menus/Kq27_Mission_Selection.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/ads/AdPlacements.h"
#include "game/menus/KQ27_Main_Menu.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneObjects.h"

namespace {

// An empty reference or an object without a button is skipped, so a gap in the list does not stop
// the remaining levels.
void SetClickable(const engine::ObjectRef& object, bool clickable) {
    if (!object)
        return;
    if (auto* button = object->GetComponent<engine::Button>())
        button->interactable = clickable;
}

std::string Where(const engine::Behaviour& selection) {
    const engine::SceneObject* object = selection.Object();
    return "Kq27_Mission_Selection on \"" + (object ? object->Name() : std::string()) + "\"";
}

}  // namespace

void Kq27_Mission_Selection::OnEnabled() {
    SetActive(BackMain, true);
    Start_();
}

void Kq27_Mission_Selection::OnGui() {
    // No banner while the level selection is shown.
    AdPlacements::hideBanner();
}

void Kq27_Mission_Selection::Start_() {
    const int32_t count = static_cast<int32_t>(Levels.size());
    // The number is the index of the last open level, not a count: 0 opens the first level, 2
    // opens levels 0, 1 and 2. With 10 buttons and 12 stored, the store is cut to 9 while this
    // member keeps 12, which still opens all ten.
    UnlockedLevels = engine::PrefStore::GetInt(PrefKeys::kUnlocked);
    // Without level buttons the cap would be -1, which would lock every level for good.
    if (count > 0 && UnlockedLevels >= count)
        engine::PrefStore::SetInt(PrefKeys::kUnlocked, count - 1);

    for (const engine::ObjectRef& level : Levels) SetActive(level, true);

    if (LevelLocks.size() < Levels.size()) {
        engine::DebugLog::Log(Where(*this) + ": LevelLocks has " +
                              std::to_string(LevelLocks.size()) + " entries for " +
                              std::to_string(count) +
                              " levels; the levels without one show no lock");
    }
    for (int32_t i = 0; i < count; ++i) {
        const bool open = i <= UnlockedLevels;
        // The lock list may be shorter than the level list. Such a level shows no lock but is
        // still made clickable or not by the next step.
        if (static_cast<size_t>(i) < LevelLocks.size())
            SetActive(LevelLocks[i], !open);
        SetClickable(Levels[i], open);
    }
}

void Kq27_Mission_Selection::SelectLevel(int32_t index) {
    AdPlacements::showAd(AdPlacements::Id(AdPlacements::_interstitialOnSelectionId));
    // Must be set before OnOK, which takes no level argument and may request the scene
    // immediately.
    GlobalScripts::CurrLevelIndex = index;
    // Null when no menu has been created or the last one is gone. The index stays set, but nothing
    // is launched.
    if (!KQ27_Main_Menu::instance) {
        engine::DebugLog::Log(Where(*this) +
                              ": no main menu in the scene to launch the level; it stays here");
        return;
    }
    KQ27_Main_Menu::instance->OnOK();
}

void Kq27_Mission_Selection::SelectMission(int32_t index) {
    SetActive(BackMissions, true);
    SetActive(BackMain, false);
    if (index >= 0 && static_cast<size_t>(index) < LevelsContainer.size()) {
        SetActive(LevelsContainer[index], true);
    } else {
        // An unknown mission is only logged. The mission buttons are still hidden below, and the
        // back button shown above remains as the way out.
        engine::DebugLog::Log(Where(*this) + ": mission " + std::to_string(index) +
                              " has no entry in LevelsContainer (" +
                              std::to_string(LevelsContainer.size()) + " entries)");
    }
    for (const engine::ObjectRef& mission : Missions) SetActive(mission, false);
}

void Kq27_Mission_Selection::OnBackToMissions() {
    SetActive(BackMissions, false);
    SetActive(BackMain, true);
    Start_();
}

void Kq27_Mission_Selection::Register() {
    using C = Kq27_Mission_Selection;
    engine::TypeRegistry::Register<C>("Kq27_Mission_Selection")
        .Field("LevelLocks", &C::LevelLocks)
        .Field("Levels", &C::Levels)
        .Field("IsMissionBased", &C::IsMissionBased)
        .Field("Missions", &C::Missions)
        .Field("MissionLocks", &C::MissionLocks)
        .Field("LevelsContainer", &C::LevelsContainer)
        .Field("LevelsMissionWise", &C::LevelsMissionWise)
        .Field("BackMissions", &C::BackMissions)
        .Field("BackMain", &C::BackMain)
        .Handler("SelectLevel", &C::SelectLevel)
        .Handler("SelectMission", &C::SelectMission)
        .Handler("OnBackToMissions", &C::OnBackToMissions);
}
