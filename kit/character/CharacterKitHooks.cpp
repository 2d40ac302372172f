#include "kit/character/CharacterKitHooks.h"

std::function<bool()> CharacterKitHooks::isPaused;
std::function<void(CharacterMotor&)> CharacterKitHooks::deathStep;
std::function<void(CharacterMotor&)> CharacterKitHooks::respawnStep;
std::function<CombatSkill()> CharacterKitHooks::skill;
std::function<float(const engine::SceneObject&)> CharacterKitHooks::healthLeft;

void CharacterKitHooks::ResetForTests() {
    isPaused = nullptr;
    deathStep = nullptr;
    respawnStep = nullptr;
    skill = nullptr;
    healthLeft = nullptr;
}
