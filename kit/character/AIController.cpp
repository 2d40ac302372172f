/*
 * Drives a computer-controlled character: each update finds the enemy, decides whether the AI is
 * aware of him, then turns, sets a walking direction and perhaps fires. Awareness comes from
 * closeness, sight, a hit or a friend's alarm, and nothing here clears it again. Walking is only
 * requested: the direction is handed to the CharacterMotor on the same object, which holds it
 * until it is replaced, so the paths that give up have to clear it. Shooting goes through the gun,
 * which decides when it is ready.
 */
#include "kit/character/AIController.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/HitRecord.h"

namespace {

constexpr const char* kPlayerTag = "Player";

// Walks up the parents, so a hit on a child of `root`, such as a limb, counts as a hit on `root`.
// A null object gives false.
bool IsSelfOrBelow(const engine::SceneObject* object, const engine::SceneObject& root) {
    for (; object; object = object->Parent()) {
        if (object == &root)
            return true;
    }
    return false;
}

}  // namespace

void AIController::Isaware_active() {
    aware = true;
}

void AIController::OnHit(const HitRecord&) {
    hurt = true;
    aware = true;
    engine::SceneObject* self = Object();
    if (!self)
        return;
    const engine::Vector3 here = GetTransform().Position();
    // Friends are alerted through the flag and not through OnHit, so the alarm does not pass on
    // from friend to friend and they are not marked hurt.
    for (AIController* other : GetWorld().FindComponents<AIController>()) {
        engine::SceneObject* body = other->Object();
        if (other == this || !body || body->Layer() != self->Layer())
            continue;
        // Each friend hears as far as its own friendHurtDistance.
        if (engine::Vector3::Distance(body->GetTransform().Position(), here) <=
            other->friendHurtDistance) {
            other->Isaware_active();
        }
    }
}

engine::SceneObject* AIController::Enemy() const {
    if (engine::SceneObject* set = target.Get())
        return set;
    return Object() ? GetWorld().FindWithTag(kPlayerTag) : nullptr;
}

bool AIController::CanSee(const engine::SceneObject& enemy) const {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(GetWorld());
    if (!physics)
        return true;  // nothing in the world can stand in the way
    const engine::Vector3 eye = GetTransform().Position() + engine::Vector3::Up() * eyeHeight;
    const engine::Vector3 toAim =
        enemy.GetTransform().Position() + engine::Vector3::Up() * aimHeight - eye;
    const float distance = toAim.Magnitude();
    // Eye and aim point coincide; dividing by this distance below would give no usable direction.
    if (distance < 1e-4f)
        return true;
    engine::RaycastOptions options;
    // The ray starts at its own body, which must not count as an obstacle.
    options.ignore.push_back(Object());
    engine::RaycastHit hit;
    if (!physics->Raycast(eye, toAim / distance, distance, static_cast<uint32_t>(sightMask), hit,
                          options)) {
        return true;
    }
    // The first thing struck may be the enemy himself, which still means a clear view.
    return IsSelfOrBelow(hit.object.Get(), enemy);
}

Gun* AIController::FindGun() const {
    if (Gun* set = gun.Get())
        return set;
    return Object() ? Object()->GetComponentInChildren<Gun>() : nullptr;
}

void AIController::StopMoving() {
    if (CharacterMotor* motor = GetComponent<CharacterMotor>())
        motor->SetMoveDirection({});
}

// With the limits 5 and 20, a distance of 25 walks forward, 3 backs away and 12 stands still. The
// direction passed on has length 1, so the motor moves at full speed.
void AIController::Keep(engine::Vector3 toEnemy) {
    CharacterMotor* motor = GetComponent<CharacterMotor>();
    if (!motor)
        return;
    const float distance = toEnemy.Magnitude();
    // A minimum above the maximum (a level's tuning) holds it at the minimum, not swinging.
    const float farthest = std::max(maxStandDistance, minStandDistance);
    if (distance > farthest) {
        motor->SetMoveDirection(toEnemy / distance);
    } else if (distance < minStandDistance && distance > 1e-4f) {
        // The small lower bound avoids dividing by zero when both stand on the same spot; the AI
        // then stays put.
        motor->SetMoveDirection(-toEnemy / distance);
    } else {
        motor->SetMoveDirection({});
    }
}

void AIController::Shoot(engine::SceneObject& enemy) {
    Gun* weapon = FindGun();
    if (!weapon || !weapon->Ready())
        return;
    engine::Vector3 aimPoint = enemy.GetTransform().Position() + engine::Vector3::Up() * aimHeight;
    // With a `hitChance` of 0.5, a draw of 0.3 keeps the exact aim point and 0.7 shifts it by
    // `missOffset`.
    if (engine::Random::Value() >= hitChance) {
        // A miss goes a little beside him, square to the line of fire, to a random side.
        engine::Vector3 along = (aimPoint - weapon->Origin()).Normalized();
        engine::Vector3 side = along.Cross(engine::Vector3::Up()).Normalized();
        // A vertical line of fire is parallel to up, so the cross product vanishes and a fixed
        // side is used.
        if (side.SqrMagnitude() < 1e-8f)
            side = engine::Vector3::Right();
        if (engine::Random::Value() < 0.5f)
            side = -side;
        aimPoint += side * missOffset;
    }
    weapon->FireAt(aimPoint);
}

void AIController::Update() {
    if (CharacterKitHooks::Paused())
        return;
    // No StopMoving is needed here: the motor clears its direction on death and does not move
    // while dead.
    if (const CharacterMotor* motor = GetComponent<CharacterMotor>(); motor && !motor->IsAlive()) {
        return;
    }
    engine::SceneObject* enemy = Enemy();
    if (!enemy || enemy == Object()) {
        StopMoving();
        return;
    }

    engine::Transform& transform = GetTransform();
    engine::Vector3 toEnemy = enemy->GetTransform().Position() - transform.Position();
    const float distance = toEnemy.Magnitude();
    // Noticing and sight use the full distance, height included, so they are settled before
    // `toEnemy` is flattened.
    if (!aware && distance <= noticeDistance)
        aware = true;
    // Sight is tested even when already aware, because it also decides whether to shoot. The range
    // comes first and spares the ray for distant enemies.
    const bool inSightRange = distance <= sightDistance;
    const bool sees = inSightRange && CanSee(*enemy);
    if (!aware && sees)
        aware = true;
    if (!aware) {
        StopMoving();
        return;
    }

    // Turn and walk about the vertical only: a soldier stays upright when the player is above him.
    toEnemy.y = 0;
    // An enemy directly overhead leaves no level direction to face, so the rotation stays as it
    // was.
    if (toEnemy.SqrMagnitude() >= 1e-8f)
        transform.SetRotation(engine::Quaternion::LookRotation(toEnemy));
    // Keep measures along the ground only: an enemy 12 above and 4 away is about 12.6 off in all,
    // yet counts as 4 and makes the AI step back from a minimum of 5.
    Keep(toEnemy);
    if (sees)
        Shoot(*enemy);
}

// Without this the motor would go on walking in the last direction it was given.
void AIController::OnDisabled() {
    StopMoving();
}

void AIController::Register() {
    engine::TypeRegistry::Register<AIController>("AIController")
        .Field("sightDistance", &AIController::sightDistance)
        .Field("noticeDistance", &AIController::noticeDistance)
        .Field("friendHurtDistance", &AIController::friendHurtDistance)
        .Field("minStandDistance", &AIController::minStandDistance)
        .Field("maxStandDistance", &AIController::maxStandDistance)
        .Field("target", &AIController::target)
        .Field("gun", &AIController::gun)
        .Field("hitChance", &AIController::hitChance)
        .Field("missOffset", &AIController::missOffset)
        .Field("eyeHeight", &AIController::eyeHeight)
        .Field("aimHeight", &AIController::aimHeight)
        .Field("sightMask", &AIController::sightMask)
        .Handler("Isaware_active", &AIController::Isaware_active)
        .Message("OnHit", &AIController::OnHit);
}
