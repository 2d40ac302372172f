#pragma once

#include <functional>

#include "kit/character/CombatSkill.h"

class CharacterMotor;
namespace engine {
class SceneObject;
}

/// Where the game changes the character kit's steps. The kit never includes
/// game headers: the game installs these when it registers its types.
struct CharacterKitHooks {
    /// The pause gate: while it returns true the AI step, the motor's late step
    /// and the animation-driven movement step do nothing.
    static std::function<bool()> isPaused;
    /// Replaces the kit's own death step (the first "OnDead" of a character).
    static std::function<void(CharacterMotor&)> deathStep;
    /// Runs at the end of ReSpawn (the game restores the character's health).
    static std::function<void(CharacterMotor&)> respawnStep;
    /// The soldiers' skill now (the game's difficulty); absent: the plain skill.
    static std::function<CombatSkill()> skill;
    /// What is left of a character's health, 0..1; absent: always 1.
    static std::function<float(const engine::SceneObject&)> healthLeft;

    static bool Paused() { return isPaused && isPaused(); }
    static CombatSkill Skill() { return skill ? skill() : CombatSkill{}; }
    static float HealthLeft(const engine::SceneObject& character) {
        return healthLeft ? healthLeft(character) : 1.0f;
    }
    static void ResetForTests();
};
