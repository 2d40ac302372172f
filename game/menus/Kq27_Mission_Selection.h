#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// The level-selection screen on the main menu's level-selection panel: locks every level
/// beyond "Unlocked" each time the panel is shown, and starts the chosen level through the
/// main menu's OnOK. Levels may be grouped under mission buttons.
class Kq27_Mission_Selection : public engine::Behaviour {
  public:
    std::vector<engine::ObjectRef> LevelLocks;  // entry i lies over level button i
    std::vector<engine::ObjectRef> Levels;      // level buttons, in level order
    bool IsMissionBased = false;
    std::vector<engine::ObjectRef> Missions;
    std::vector<engine::ObjectRef> MissionLocks;
    std::vector<engine::ObjectRef> LevelsContainer;  // entry m holds mission m's level buttons
    std::vector<int32_t> LevelsMissionWise;
    engine::ObjectRef BackMissions;
    engine::ObjectRef BackMain;

    void OnEnabled() override;
    /// Each GUI pass while the screen is shown hides the banner.
    void OnGui() override;

    /// A locked level's button is not clickable; that is the only guard.
    void SelectLevel(int32_t index);
    void SelectMission(int32_t index);
    void OnBackToMissions();

    static void Register();

  private:
    void Start_();

    int32_t UnlockedLevels = 0;
    [[maybe_unused]] int32_t UnlockedMissions = 0;
};
