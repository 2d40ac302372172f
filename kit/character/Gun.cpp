#include "kit/character/Gun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/GunHooks.h"
#include "kit/character/HitRecord.h"
#include "kit/character/ShotEffects.h"
#include "kit/character/WeaponHolder.h"

engine::SceneObject* Gun::Holder() const {
    return WeaponHolder(*this, holder);
}

engine::Vector3 Gun::Origin() const {
    if (engine::SceneObject* from = muzzle.Get())
        return from->GetTransform().Position();
    engine::SceneObject* by = Holder();
    if (!by)
        return {};
    return by->GetTransform().Position() + engine::Vector3::Up() * aimHeight;
}

engine::Vector3 Gun::AimDirection() const {
    if (engine::SceneObject* from = muzzle.Get())
        return from->GetTransform().Forward();
    engine::SceneObject* by = Holder();
    return by ? by->GetTransform().Forward() : engine::Vector3::Forward();
}

bool Gun::Ready() const {
    // lastShotTime starts at 0, so without this flag a first shot would be refused while game time
    // is still below 1 / fireRate.
    if (!hasFired)
        return true;
    // The negated comparison also turns away a NaN fireRate, and it keeps the division below from
    // dividing by zero.
    if (!(fireRate > 0) || !Object())
        return false;
    // At fireRate 4 the gap is 1 / 4 = 0.25 s: after a shot at 10.0 the next may come at 10.25,
    // less kSlack.
    return GetWorld().GameTime() - lastShotTime >= 1.0 / fireRate - engine::Time::kSlack;
}

bool Gun::CheckSettings() const {
    // Called on every shot: the text is made only when something is wrong.
    auto where = [this] {
        return "Gun on \"" + (Object() ? Object()->Name() : std::string("?")) + "\"";
    };
    // NaN <= 0 is false, so the comparison alone would let NaN through; isfinite turns away
    // infinity as well.
    if (!std::isfinite(fireRate) || fireRate <= 0) {
        engine::ReportEngineError(where() + ": fireRate " + std::to_string(fireRate) +
                                  " is not a number of shots per second above 0; it does not fire");
        return false;
    }
    if (!std::isfinite(range) || range < 0) {
        engine::ReportEngineError(where() + ": range " + std::to_string(range) +
                                  " is not a distance of 0 or more; it does not fire");
        return false;
    }
    return true;
}

void Gun::SettleMagazine() {
    if (magazineSize <= 0)
        return;
    if (!magazineFilled) {
        magazineFilled = true;
        loaded = magazineSize;
    }
    if (!reloading || !Object() || GetWorld().GameTime() < reloadEnds - engine::Time::kSlack)
        return;
    reloading = false;
    const int32_t wanted = magazineSize - loaded;
    const int32_t taken = reserve < 0 ? wanted : std::min(wanted, reserve);
    loaded += taken;
    if (reserve >= 0)
        reserve -= taken;
}

int32_t Gun::Loaded() {
    SettleMagazine();
    return magazineSize > 0 ? loaded : -1;
}

int32_t Gun::Reserve() {
    SettleMagazine();
    return reserve;
}

bool Gun::IsReloading() {
    SettleMagazine();
    return reloading;
}

void Gun::Reload() {
    SettleMagazine();
    if (magazineSize <= 0 || reloading || loaded >= magazineSize || reserve == 0 || !Object())
        return;
    reloading = true;
    reloadEnds = GetWorld().GameTime() + std::max(0.0f, reloadTime);
}

Gun::Shot Gun::Fire() {
    return Fire(AimDirection());
}

Gun::Shot Gun::FireAt(engine::Vector3 point) {
    // The difference may have any length, as Fire normalizes it. A point at the origin itself
    // gives a zero vector, which Fire answers with NoAim.
    return Fire(point - Origin());
}

Gun::Shot Gun::Fire(engine::Vector3 direction) {
    if (!Object())
        return Shot::NoPhysics;
    if (!CheckSettings())
        return Shot::BadSettings;
    engine::SceneObject* by = Holder();
    if (const CharacterMotor* motor = by ? by->GetComponent<CharacterMotor>() : nullptr;
        motor && !motor->IsAlive()) {
        return Shot::HolderDown;
    }
    if (!Ready())
        return Shot::Reloading;
    SettleMagazine();
    if (magazineSize > 0 && (reloading || loaded <= 0)) {
        Reload();  // a dry trigger pull reloads, as a player expects
        return Shot::Empty;
    }
    if (direction.SqrMagnitude() < 1e-12f)
        return Shot::NoAim;
    engine::World& world = GetWorld();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(world);
    if (!physics)
        return Shot::NoPhysics;

    hasFired = true;
    ++shots;
    if (magazineSize > 0 && --loaded == 0)
        Reload();
    lastShotTime = world.GameTime();
    PlayShotSound();
    if (by)
        AIController::HearShot(world, Origin(), *by);
    const engine::Vector3 along = direction.Normalized();
    engine::RaycastOptions options;
    options.includeTriggers = false;
    options.ignore.push_back(Object());
    if (by && by != Object())
        options.ignore.push_back(by);
    engine::RaycastHit hit;
    const bool struckSomething =
        physics->Raycast(Origin(), along, range, static_cast<uint32_t>(layerMask), hit, options);
    ShotEffects::OnShot(Origin(), along, range, struckSomething ? &hit : nullptr);
    engine::SceneObject* struck = struckSomething ? hit.object.Get() : nullptr;
    if (!struck)
        return Shot::Missed;

    HitRecord record;
    record.point = hit.point;
    record.direction = -along;
    record.damage = damage * damageScale;
    record.attacker = by;
    if (GunHooks::hitStep) {
        GunHooks::hitStep(*this, *struck, record);
    } else {
        SendHit(*struck, record);
    }
    return Shot::Hit;
}

void Gun::PlayShotSound() const {
    if (auto* source = GetComponent<engine::AudioSource>()) {
        source->PlayOneShot(shotSound);
    } else {
        engine::AudioSource::PlayClipAtPoint(shotSound, Origin());
    }
}

void Gun::SendHit(engine::SceneObject& struck, const HitRecord& record) {
    struck.GetWorld().SendMessage(&struck, "OnHit", record);
}

const char* Gun::Describe(Shot shot) {
    switch (shot) {
        case Shot::Hit:
            return "hit";
        case Shot::Missed:
            return "missed";
        case Shot::Reloading:
            return "not ready: too soon after the last shot for its fireRate";
        case Shot::Empty:
            return "its magazine is empty (reloading, or no rounds left)";
        case Shot::HolderDown:
            return "its holder is dead";
        case Shot::NoAim:
            return "no direction to fire in";
        case Shot::NoPhysics:
            return "the world has no physics";
        case Shot::BadSettings:
            return "its fireRate or range is not usable";
    }
    return "unknown";
}

void Gun::Register() {
    engine::TypeRegistry::Register<Gun>("Gun")
        .Field("holder", &Gun::holder)
        .Field("muzzle", &Gun::muzzle)
        .Field("damage", &Gun::damage)
        .Field("range", &Gun::range)
        .Field("fireRate", &Gun::fireRate)
        .Field("layerMask", &Gun::layerMask)
        .Field("aimHeight", &Gun::aimHeight)
        .Field("hitposs", &Gun::hitposs)
        .Field("shotSound", &Gun::shotSound)
        .Field("magazineSize", &Gun::magazineSize)
        .Field("reserve", &Gun::reserve)
        .Field("reloadTime", &Gun::reloadTime)
        .Handler("Reload", &Gun::Reload)
        .Handler("Fire", std::function<void(Gun&)>([](Gun& gun) { gun.Fire(); }));
}
