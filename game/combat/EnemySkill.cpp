#include "game/combat/EnemySkill.h"

#include "game/state/Game_Mode.h"

CombatSkill EnemySkill::ForMode(std::string_view mode) {
    if (mode == "Easy")
        return {.reaction = 1.6f, .accuracy = 0.6f, .damage = 0.6f, .aggression = 0.25f, .shooters = 2};
    if (mode == "Medium")
        return {.reaction = 1.0f, .accuracy = 1.0f, .damage = 1.0f, .aggression = 0.5f};
    if (mode == "Hard")
        return {.reaction = 0.5f, .accuracy = 1.7f, .damage = 2.85f, .aggression = 0.8f, .shooters = 3};
    return {};
}

CombatSkill EnemySkill::Current() {
    return ForMode(Game_Mode::CurrentMode);
}
