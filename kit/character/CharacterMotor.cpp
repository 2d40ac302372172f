#include "kit/character/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/TerrainCollider.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/PlayerController.h"

namespace {

constexpr double kDeadLayerDelay = 3;
constexpr double kRemoveBodyDelay = 5;
constexpr int kLayerCount = 32;
// Closer to the ground than this is standing on it.
constexpr float kOnGround = 1e-3f;
// A character this close above a wall's face (or in it) stands on the wall.
constexpr float kOnWall = 0.05f;
// The slowest a character slides off a wall.
constexpr float kMinSlideSpeed = 2.0f;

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
    // Asked once a frame: the slide and the step both depend on it.
    const bool worldHasTerrain = engine::TerrainCollider::AnyIn(GetWorld());
    if (worldHasTerrain && SlideOffWall())
        return;
    if (moveDirection.SqrMagnitude() == 0)
        return;
    engine::Transform& transform = GetTransform();
    const engine::Vector3 from = transform.Position();
    const engine::Vector3 step = moveDirection * (moveSpeed * engine::Time::DeltaTime());
    const bool onTerrain = worldHasTerrain && step.SqrMagnitude() > 1e-12f;
    transform.SetPosition(onTerrain ? WalkOnTerrain(from, step) : from + step);
}

bool CharacterMotor::SlideOffWall() {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 at = transform.Position();
    float ground;
    engine::Vector3 normal;
    if (!engine::TerrainCollider::GroundAt(GetWorld(), at, ground, normal) ||
        normal.y >= kMinWalkableNormalY || at.y > ground + kOnWall) {
        return false;
    }
    engine::Vector3 downhill{normal.x, 0, normal.z};
    const float dt = engine::Time::DeltaTime();
    if (downhill.SqrMagnitude() < 1e-8f || !(dt > 0))
        return false;
    const engine::Vector3 to =
        at + downhill.Normalized() * (std::max(moveSpeed, kMinSlideSpeed) * dt);
    float below;
    engine::Vector3 belowNormal;
    if (!engine::TerrainCollider::GroundAt(GetWorld(), to, below, belowNormal))
        return false;
    transform.SetPosition({to.x, below, to.z});
    return true;
}

bool CharacterMotor::Walkable(engine::Vector3 from, engine::Vector3 to, float& groundY,
                              engine::Vector3& wallNormal) const {
    float here, there;
    engine::Vector3 normalHere, normalThere;
    if (!engine::TerrainCollider::GroundAt(GetWorld(), from, here, normalHere))
        here = from.y;  // off the ground already (a roof): keep the height
    // The world ends where the terrain does.
    if (!engine::TerrainCollider::GroundAt(GetWorld(), to, there, normalThere)) {
        wallNormal = (from - to).Normalized();
        return false;
    }
    // The body's front edge must stand on walkable ground too.
    engine::Vector3 ahead = to + (to - from).Normalized() * kBodyRadius;
    float front;  // only its slope counts: a step's rise is measured at the centre
    engine::Vector3 normalFront;
    if (!engine::TerrainCollider::GroundAt(GetWorld(), ahead, front, normalFront)) {
        wallNormal = (from - to).Normalized();
        return false;
    }
    if (normalFront.y < kMinWalkableNormalY) {
        wallNormal = normalFront;
        return false;
    }
    if (normalThere.y < kMinWalkableNormalY || there - here > kMaxStepUp) {
        wallNormal = normalThere;
        return false;
    }
    // Kept relative to the ground, and exactly on it when standing on it, so that a walk
    // up a slope and back leaves no crumb of height on the floor.
    float above = from.y - here;
    if (std::abs(above) < kOnGround)
        above = 0;
    groundY = there + above;
    return true;
}

engine::Vector3 CharacterMotor::WalkOnTerrain(engine::Vector3 from, engine::Vector3 step) const {
    float groundY;
    engine::Vector3 wall;
    if (Walkable(from, from + step, groundY, wall))
        return engine::Vector3(from.x + step.x, groundY + step.y, from.z + step.z);
    // Into a wall: slide along it, or stop.
    engine::Vector3 across{wall.x, 0, wall.z};
    if (across.SqrMagnitude() < 1e-8f)
        return from;
    across = across.Normalized();
    const float into = step.Dot(across);
    if (into >= 0)
        return from;
    engine::Vector3 slide = step - across * into;
    slide.y = 0;
    engine::Vector3 slideWall;
    if (slide.SqrMagnitude() > 1e-10f && Walkable(from, from + slide, groundY, slideWall))
        return engine::Vector3(from.x + slide.x, groundY, from.z + slide.z);
    return from;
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
