#pragma once

#include "game/menus/MissionFamilySelection.h"

/// The helicopter family's level screen.
class MissionThreeSelection : public MissionFamilySelection {
  public:
    MissionThreeSelection();

    static void Register();
};
