/*
 * Aims and fires once per frame: it finds the target, tests the range, turns the part, then adds
 * the frame's time to a charge and spends one interval of it on a launch. Losing the target or
 * leaving its range empties the charge, while a pause keeps it, so a paused game resumes the same
 * countdown. The charge is the state that sets the pace of fire, and the launch itself is left to
 * Projectile.
 */
#include "kit/weapons/Gunner.h"

#include <cmath>
#include <string>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/weapons/Projectile.h"

namespace {

constexpr const char* kPlayerTag = "Player";
// Game time sums forgive this much rounding (60 steps of 1/60 make a second).
constexpr double kTimeSlack = 1e-6;

}  // namespace

engine::SceneObject* Gunner::Turret() const {
    if (engine::SceneObject* set = turret.Get())
        return set;
    return Object();
}

void Gunner::Start() {
    if (!projectile) {
        engine::ReportEngineError("Gunner on \"" + Object()->Name() +
                                  "\": no projectile template; it holds fire");
    }
}

void Gunner::Update() {
    if (CharacterKitHooks::Paused())
        return;
    engine::SceneObject* part = Turret();
    engine::SceneObject* player = GetWorld().FindWithTag(kPlayerTag);
    if (!part || !player) {
        charge = 0;
        return;
    }
    const engine::Vector3 aim =
        player->GetTransform().Position() + engine::Vector3::Up() * aimHeight;
    engine::Vector3 toPlayer = player->GetTransform().Position() - part->GetTransform().Position();
    if (toPlayer.Magnitude() > range) {
        charge = 0;  // a fresh approach gets a fresh warning interval
        return;
    }
    // Flattened after the range test, so height counts towards distance but not towards the turn.
    // A player straight above or below leaves a zero vector with no facing, and the part then
    // keeps its rotation.
    toPlayer.y = 0;
    if (toPlayer.SqrMagnitude() > 1e-8f)
        part->GetTransform().SetRotation(engine::Quaternion::LookRotation(toPlayer));

    // A NaN would pass the `<= 0` test and also make the charge test below false, firing on every
    // frame, hence the finite check.
    if (!std::isfinite(fireInterval) || fireInterval <= 0) {
        engine::ReportEngineError("Gunner on \"" + Object()->Name() + "\": fireInterval " +
                                  std::to_string(fireInterval) +
                                  " is not a number of seconds above 0; it holds fire");
        SetEnabled(false);
        return;
    }
    charge += engine::Time::DeltaTime();
    if (charge < fireInterval - kTimeSlack)
        return;
    // Subtracting keeps the overshoot: at an interval of 3, a charge of 3.01 leaves 0.01 towards
    // the next shot.
    charge -= fireInterval;
    const engine::SceneObject* shot = projectile.Get();
    if (!shot)
        return;
    const engine::SceneObject* from = muzzle.Get() ? muzzle.Get() : part;
    const engine::Vector3 origin = from->GetTransform().Position();
    if (Projectile::Launch(GetWorld(), *shot, origin, aim - origin, Object(), launchSpeed))
        ++shots;
}

void Gunner::Register() {
    engine::TypeRegistry::Register<Gunner>("Gunner")
        .Field("turret", &Gunner::turret)
        .Field("muzzle", &Gunner::muzzle)
        .Field("projectile", &Gunner::projectile)
        .Field("range", &Gunner::range)
        .Field("fireInterval", &Gunner::fireInterval)
        .Field("aimHeight", &Gunner::aimHeight)
        .Field("launchSpeed", &Gunner::launchSpeed);
}
