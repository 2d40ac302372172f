#include "kit/character/AIController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/CharacterMotor.h"

namespace {

constexpr const char* kPlayerTag = "Player";

}  // namespace

void AIController::Isaware_active() {
    aware = true;
}

void AIController::Update() {
    if (CharacterKitHooks::Paused())
        return;
    if (const CharacterMotor* motor = GetComponent<CharacterMotor>(); motor && !motor->IsAlive()) {
        return;
    }
    engine::SceneObject* enemy = target ? target.Get() : GetWorld().FindWithTag(kPlayerTag);
    if (!enemy || enemy == Object())
        return;

    engine::Transform& transform = GetTransform();
    engine::Vector3 toEnemy = enemy->GetTransform().Position() - transform.Position();
    if (!aware && toEnemy.Magnitude() > sightDistance)
        return;
    // Turn about the vertical only: a soldier stays upright when the player is above him.
    toEnemy.y = 0;
    if (toEnemy.SqrMagnitude() < 1e-8f)
        return;
    transform.SetRotation(engine::Quaternion::LookRotation(toEnemy));
}

void AIController::Register() {
    engine::TypeRegistry::Register<AIController>("AIController")
        .Field("sightDistance", &AIController::sightDistance)
        .Field("noticeDistance", &AIController::noticeDistance)
        .Field("friendHurtDistance", &AIController::friendHurtDistance)
        .Field("minStandDistance", &AIController::minStandDistance)
        .Field("maxStandDistance", &AIController::maxStandDistance)
        .Field("target", &AIController::target)
        .Handler("Isaware_active", &AIController::Isaware_active);
}
