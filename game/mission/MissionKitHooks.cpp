#include "game/mission/MissionKitHooks.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/combat/DamageManager.h"
#include "game/combat/EnemySkill.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/MissionTally.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/CharacterMotor.h"

namespace {

constexpr float kPlayerFailDelay = 3;

}  // namespace

void MissionKitHooks::Install() {
    CharacterKitHooks::isPaused = &IsPaused;
    CharacterKitHooks::deathStep = &DeathStep;
    CharacterKitHooks::respawnStep = &RespawnStep;
    CharacterKitHooks::skill = &EnemySkill::Current;
    CharacterKitHooks::healthLeft = &HealthLeft;
}

bool MissionKitHooks::IsPaused() {
    return Kq27_Game_Controller::instance &&
           Kq27_Game_Controller::instance->State == GameStates::Paused;
}

void MissionKitHooks::DeathStep(CharacterMotor& motor) {
    if (motor.IsAI()) {
        MissionTally::NoteKill();
        if (Pexari_ObjectiveHandler::instance)
            Pexari_ObjectiveHandler::instance->EnemyKilled();
        motor.DefaultDeathStep();
    } else if (motor.IsPlayer()) {
        MissionTally::NoteFailure(MissionTally::Failure::Killed);
        if (Kq27_Game_Controller::instance) {
            Kq27_Game_Controller::instance->OnFailAfter(kPlayerFailDelay);
        }
    }
}

void MissionKitHooks::RespawnStep(CharacterMotor& motor) {
    engine::SceneObject* character = motor.Object();
    if (!character)
        return;
    RefillHealth(*character);
    // The player's hit-point pool comes back with him.
    if (auto* damage = character->GetComponent<DamageManager>())
        damage->Revive();
}

float MissionKitHooks::HealthLeft(const engine::SceneObject& character) {
    const auto* health = character.GetComponent<Selvari_CharacterHealth>();
    if (!health || !(health->MaxHealth > 0))
        return 1;
    return std::clamp(health->Health / health->MaxHealth, 0.0f, 1.0f);
}

bool MissionKitHooks::SetHealth(engine::SceneObject& character, float health) {
    auto* characterHealth = character.GetComponent<Selvari_CharacterHealth>();
    if (!characterHealth)
        return false;
    // Both values change together, so a later RefillHealth restores this amount and not the
    // earlier maximum.
    characterHealth->Health = health;
    characterHealth->MaxHealth = health;
    return true;
}

bool MissionKitHooks::RefillHealth(engine::SceneObject& character) {
    auto* characterHealth = character.GetComponent<Selvari_CharacterHealth>();
    if (!characterHealth)
        return false;
    characterHealth->Health = characterHealth->MaxHealth;
    return true;
}
