#pragma once

#include "game/menus/MissionFamilySelection.h"

/// The truck family's level screen.
class MissionTwoSelection : public MissionFamilySelection {
  public:
    MissionTwoSelection();

    static void Register();
};
