#pragma once

#include <string_view>

#include "kit/character/CombatSkill.h"

/// How well the enemy soldiers fight at each difficulty: Easy reacts late, misses more,
/// hurts less and holds back; Hard is quick, accurate and presses on. On top of the
/// difficulty's own scaling of the damage a character takes.
class EnemySkill {
  public:
    /// The skill for a difficulty label; any other label: the kit's plain skill.
    static CombatSkill ForMode(std::string_view mode);
    /// The skill for the difficulty being played now.
    static CombatSkill Current();
};
