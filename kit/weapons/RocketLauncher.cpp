#include "kit/weapons/RocketLauncher.h"

#include <cmath>
#include <string>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/WeaponHolder.h"
#include "kit/weapons/Projectile.h"

engine::SceneObject* RocketLauncher::Holder() const {
    return WeaponHolder(*this, holder);
}

engine::Vector3 RocketLauncher::Origin() const {
    if (const engine::SceneObject* from = muzzle.Get())
        return from->GetTransform().Position();
    return GetTransform().Position();
}

bool RocketLauncher::Ready() const {
    // Without this flag the initial `lastShotTime` of 0 would count as a shot and block firing
    // during the first interval of game time.
    if (!hasFired)
        return true;
    return Object() && GetWorld().GameTime() - lastShotTime >= fireInterval - engine::Time::kSlack;
}

bool RocketLauncher::FireAt(engine::Vector3 point) {
    // Measured from the muzzle, so a point on the muzzle itself gives a zero direction, which Fire
    // refuses.
    return Fire(point - Origin());
}

bool RocketLauncher::Fire(engine::Vector3 direction) {
    if (!Object() || !Ready() || direction.SqrMagnitude() < 1e-12f)
        return false;
    engine::SceneObject* by = Holder();
    if (const CharacterMotor* motor = by ? by->GetComponent<CharacterMotor>() : nullptr;
        motor && !motor->IsAlive()) {
        return false;
    }
    const engine::SceneObject* shot = rocket.Get();
    if (!shot) {
        engine::ReportEngineError("RocketLauncher on \"" + Object()->Name() +
                                  "\": no rocket template; it does not fire");
        return false;
    }
    if (!std::isfinite(fireInterval) || fireInterval < 0) {
        engine::ReportEngineError("RocketLauncher on \"" + Object()->Name() + "\": fireInterval " +
                                  std::to_string(fireInterval) +
                                  " is not a number of seconds of 0 or more; it does not fire");
        return false;
    }
    engine::World& world = GetWorld();
    hasFired = true;
    ++shots;
    lastShotTime = world.GameTime();
    last = Projectile::Launch(world, *shot, Origin(), direction, by, launchSpeed);
    return last.Get() != nullptr;
}

void RocketLauncher::Register() {
    engine::TypeRegistry::Register<RocketLauncher>("RocketLauncher")
        .Field("rocket", &RocketLauncher::rocket)
        .Field("muzzle", &RocketLauncher::muzzle)
        .Field("holder", &RocketLauncher::holder)
        .Field("fireInterval", &RocketLauncher::fireInterval)
        .Field("launchSpeed", &RocketLauncher::launchSpeed);
}
