/*
 * Keeps a character's life state, shown weapon and walking direction. Controllers set the
 * direction at any time, and the late update turns it into movement unless the game is paused or
 * the character is dead. Death runs once per life, through the game's step or the kit's own, which
 * schedules the layer change and the removal of the body. ReSpawn sets the alive flag again, so
 * that a later death counts anew.
 */
#include "kit/character/CharacterMotor.h"

#include <string>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/PlayerController.h"

namespace {

constexpr double kDeadLayerDelay = 3;
constexpr double kRemoveBodyDelay = 5;
constexpr int kLayerCount = 32;

// Goes through the whole tree, since setting the layer on the root alone is not relied on to reach
// its children.
void SetLayerInTree(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::SceneObject* child = object.FirstChild(); child; child = child->NextSibling()) {
        SetLayerInTree(*child, layer);
    }
}

}  // namespace

void CharacterMotor::ReSpawn() {
    isAlive = true;
    // A body brought back must not drop to the dead layer from its last death.
    CancelInvoke("MoveBodyToDeadLayer");
    // Runs last, so the game's step sees a character that is already alive.
    if (CharacterKitHooks::respawnStep)
        CharacterKitHooks::respawnStep(*this);
}

void CharacterMotor::SelectWeapon(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= weapons.size())
        return;
    currentWeapon = index;
    ApplyWeaponFlags();
}

void CharacterMotor::ApplyWeaponFlags() {
    // The index is also a registered field and may hold a value SelectWeapon would refuse; the
    // weapons then keep their active states.
    if (currentWeapon < 0 || static_cast<size_t>(currentWeapon) >= weapons.size())
        return;
    for (size_t i = 0; i < weapons.size(); ++i) {
        if (engine::SceneObject* weapon = weapons[i].Get()) {
            weapon->SetActive(i == static_cast<size_t>(currentWeapon));
        }
    }
}

bool CharacterMotor::IsAI() const {
    return GetComponent<AIController>() != nullptr;
}

bool CharacterMotor::IsPlayer() const {
    return GetComponent<PlayerController>() != nullptr;
}

void CharacterMotor::OnDead() {
    // Hits go on arriving after the lethal one; only the first death counts.
    if (!isAlive)
        return;
    // Set before the death step runs, so an OnDead raised from within that step returns at once.
    // Clearing the direction keeps a revived character from resuming its old walk.
    isAlive = false;
    moveDirection = {};
    if (CharacterKitHooks::deathStep) {
        CharacterKitHooks::deathStep(*this);
    } else {
        DefaultDeathStep();
    }
}

void CharacterMotor::DefaultDeathStep() {
    if (engine::SceneObject* marker = minimapMarker.Get())
        marker->SetActive(false);
    if (!Object())
        return;
    // The method is named by text, which has to match the handler name in Register and the one
    // ReSpawn cancels.
    InvokeLater("MoveBodyToDeadLayer", kDeadLayerDelay);
    GetWorld().Destroy(Object(), kRemoveBodyDelay);
}

void CharacterMotor::MoveBodyToDeadLayer() {
    if (!Object())
        return;
    if (deadBodyLayer < 0 || deadBodyLayer >= kLayerCount) {
        engine::ReportEngineError("CharacterMotor on \"" + Object()->Name() + "\": deadBodyLayer " +
                                  std::to_string(deadBodyLayer) +
                                  " is not a layer (0..31); the body keeps its layer");
        return;
    }
    SetLayerInTree(*Object(), deadBodyLayer);
}

void CharacterMotor::SetMoveDirection(engine::Vector3 direction) {
    // Only long directions are shortened: (3, 0, 4) becomes (0.6, 0, 0.8), while (0.5, 0, 0) stays
    // and walks at half speed.
    moveDirection = direction.SqrMagnitude() > 1 ? direction.Normalized() : direction;
}

void CharacterMotor::Start() {
    ApplyWeaponFlags();
}

void CharacterMotor::LateUpdate() {
    if (CharacterKitHooks::Paused())
        return;
    if (!isAlive)
        return;
    Move();
}

void CharacterMotor::Move() {
    if (moveDirection.SqrMagnitude() == 0)
        return;
    engine::Transform& transform = GetTransform();
    // Scaling by the frame time keeps the speed independent of the frame rate: 3.5 at 1/60 s is
    // about 0.058 per frame. The position is written directly, with no collision test in this
    // step.
    transform.SetPosition(transform.Position() +
                          moveDirection * (moveSpeed * engine::Time::DeltaTime()));
}

// OnDead is registered both as a handler and as a message, so it can be reached either way.
void CharacterMotor::Register() {
    engine::TypeRegistry::Register<CharacterMotor>("CharacterMotor")
        .Field("isAlive", &CharacterMotor::isAlive)
        .Field("weapons", &CharacterMotor::weapons)
        .Field("currentWeapon", &CharacterMotor::currentWeapon)
        .Field("minimapMarker", &CharacterMotor::minimapMarker)
        .Field("deadBodyLayer", &CharacterMotor::deadBodyLayer)
        .Field("moveSpeed", &CharacterMotor::moveSpeed)
        .Handler("ReSpawn", &CharacterMotor::ReSpawn)
        .Handler("SelectWeapon", &CharacterMotor::SelectWeapon)
        .Handler("OnDead", &CharacterMotor::OnDead)
        .Handler("MoveBodyToDeadLayer", &CharacterMotor::MoveBodyToDeadLayer)
        .Message("OnDead", &CharacterMotor::OnDead);
}
