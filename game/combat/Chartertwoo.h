#pragma once

#include "game/combat/CharterScript.h"

/// CharterScript's twin: the same path follower under its own name, so that level data can
/// give a character a second path that an alert switches off separately.
class Chartertwoo : public CharterScript {
  public:
    static void Register();
};
