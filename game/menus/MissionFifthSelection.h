#pragma once

#include "game/menus/MissionFamilySelection.h"

/// The enemies family's level screen.
class MissionFifthSelection : public MissionFamilySelection {
  public:
    MissionFifthSelection();

    static void Register();
};
