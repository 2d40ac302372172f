#pragma once

#include "game/menus/MissionFamilySelection.h"

/// The jet family's level screen.
class MissionFourSelection : public MissionFamilySelection {
  public:
    MissionFourSelection();

    static void Register();
};
