#include "kit/weapons/Projectile.h"

#include <cmath>
#include <string>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/ShotEffects.h"

engine::SceneObject* Projectile::Launch(engine::World& world, const engine::SceneObject& shot,
                                        engine::Vector3 from, engine::Vector3 direction,
                                        engine::SceneObject* owner, float bodySpeed) {
    const engine::Vector3 along =
        direction.SqrMagnitude() > 1e-12f ? direction.Normalized() : engine::Vector3::Forward();
    engine::SceneObject* copy = world.Spawn(shot, from, engine::Quaternion::LookRotation(along));
    if (!copy)
        return nullptr;
    ShotEffects::OnLaunch(from, along);
    if (Projectile* projectile = copy->GetComponent<Projectile>()) {
        projectile->owner = owner;
    } else if (engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>();
               body && !body->isKinematic) {
        body->velocity = along * bodySpeed;
    }
    return copy;
}

std::function<void(const Projectile&, engine::SceneObject&, bool)> Projectile::onStrike;

void Projectile::Strike(engine::SceneObject& struck, engine::Vector3 point) {
    done = true;
    engine::World& world = GetWorld();
    const bool wasActive = struck.ActiveInHierarchy();
    world.SendMessage(&struck, "ApplyDamage", damage);
    if (onStrike)
        onStrike(*this, struck, wasActive);
    if (const engine::SceneObject* blast = explosion.Get())
        world.Spawn(*blast, point, engine::Quaternion::Identity());
    world.Destroy(Object());
}

bool Projectile::CheckSettings() {
    // Zero is accepted for both: a speed of 0 hangs in place until its lifetime ends, and a
    // lifetime of 0 ends on the first unpaused update.
    if (std::isfinite(speed) && speed >= 0 && std::isfinite(lifetime) && lifetime >= 0)
        return true;
    engine::ReportEngineError("Projectile on \"" + Object()->Name() + "\": speed " +
                              std::to_string(speed) + " or lifetime " + std::to_string(lifetime) +
                              " is not a number of 0 or more; it is removed unspent");
    done = true;
    GetWorld().Destroy(Object());
    return false;
}

void Projectile::Update() {
    if (done || CharacterKitHooks::Paused())
        return;
    if (!CheckSettings())
        return;
    const float dt = engine::Time::DeltaTime();
    // Age is tested before the move, so the frame that reaches `lifetime` neither moves nor
    // strikes.
    age += dt;
    if (age >= lifetime) {
        done = true;
        GetWorld().Destroy(Object());
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vector3 forward = transform.Forward();
    // At 40 metres per second and a frame of 1/60 second the step, and so the ray, is about 0.67
    // metres.
    const float step = speed * dt;
    if (step <= 0)
        return;
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(GetWorld())) {
        engine::RaycastOptions options;
        // The ray starts at the projectile's own position, so its own colliders must be left out
        // as well as the shooter's.
        options.ignore.push_back(Object());
        if (const engine::SceneObject* shooter = owner.Get())
            options.ignore.push_back(shooter);
        engine::RaycastHit hit;
        if (physics->Raycast(transform.Position(), forward, step, static_cast<uint32_t>(layerMask),
                             hit, options)) {
            if (engine::SceneObject* struck = hit.object.Get()) {
                transform.SetPosition(hit.point);
                Strike(*struck, hit.point);
                return;
            }
        }
    }
    transform.SetPosition(transform.Position() + forward * step);
}

void Projectile::Register() {
    engine::TypeRegistry::Register<Projectile>("Projectile")
        .Field("speed", &Projectile::speed)
        .Field("damage", &Projectile::damage)
        .Field("explosion", &Projectile::explosion)
        .Field("owner", &Projectile::owner)
        .Field("lifetime", &Projectile::lifetime)
        .Field("layerMask", &Projectile::layerMask);
}
