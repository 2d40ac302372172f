#include "game/mission/MissionKitHooks.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/CharacterMotor.h"

namespace {

constexpr double kDeadLayerDelay = 3;
constexpr double kBodyRemovalDelay = 5;
constexpr float kPlayerFailDelay = 3;

// Seam: the health behaviour Selvari_CharacterHealth is not written yet, so its
// floats "Health" and "MaxHealth" are reached by registry name. Once the class
// exists this can become a plain GetComponent<Selvari_CharacterHealth>().
constexpr std::string_view kHealthType = "Selvari_CharacterHealth";

struct HealthFields {
    const engine::FieldInfo* health = nullptr;
    const engine::FieldInfo* maxHealth = nullptr;
    void* owner = nullptr;
};

bool FindHealth(engine::SceneObject& character, HealthFields& found) {
    for (const auto& component : character.Components()) {
        const engine::TypeInfo& type = component->Type();
        if (type.name != kHealthType)
            continue;
        found.health = type.FindField("Health");
        found.maxHealth = type.FindField("MaxHealth");
        found.owner = type.self(component.get());
        return found.health && found.maxHealth;
    }
    return false;
}

float ReadFloat(const engine::FieldInfo& field, void* owner) {
    if (field.address)
        return *static_cast<float*>(field.address(owner));
    return std::get<float>(field.get(owner));
}

void WriteFloat(const engine::FieldInfo& field, void* owner, float value) {
    if (field.address) {
        *static_cast<float*>(field.address(owner)) = value;
    } else {
        field.set(owner, engine::FieldScalar(value));
    }
}

}  // namespace

void MissionKitHooks::Install() {
    CharacterKitHooks::isPaused = &IsPaused;
    CharacterKitHooks::deathStep = &DeathStep;
    CharacterKitHooks::respawnStep = &RespawnStep;
}

bool MissionKitHooks::IsPaused() {
    return Kq27_Game_Controller::instance &&
           Kq27_Game_Controller::instance->State == GameStates::Paused;
}

void MissionKitHooks::DeathStep(CharacterMotor& motor) {
    if (motor.IsAI()) {
        if (Pexari_ObjectiveHandler::instance)
            Pexari_ObjectiveHandler::instance->EnemyKilled();
        if (motor.minimapMarker)
            motor.minimapMarker->SetActive(false);
        motor.InvokeLater("MoveBodyToDeadLayer", kDeadLayerDelay);
        if (motor.Object())
            motor.GetWorld().Destroy(motor.Object(), kBodyRemovalDelay);
    } else if (motor.IsPlayer()) {
        if (Kq27_Game_Controller::instance) {
            Kq27_Game_Controller::instance->OnFailAfter(kPlayerFailDelay);
        }
    }
}

void MissionKitHooks::RespawnStep(CharacterMotor& motor) {
    if (motor.Object())
        RefillHealth(*motor.Object());
}

bool MissionKitHooks::SetHealth(engine::SceneObject& character, float health) {
    HealthFields fields;
    if (!FindHealth(character, fields))
        return false;
    WriteFloat(*fields.health, fields.owner, health);
    WriteFloat(*fields.maxHealth, fields.owner, health);
    return true;
}

bool MissionKitHooks::RefillHealth(engine::SceneObject& character) {
    HealthFields fields;
    if (!FindHealth(character, fields))
        return false;
    WriteFloat(*fields.health, fields.owner, ReadFloat(*fields.maxHealth, fields.owner));
    return true;
}
