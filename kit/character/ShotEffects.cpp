#include "kit/character/ShotEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Raycast.h"
#include "kit/pools/PoolManager.h"
#include "kit/pools/SpawnPool.h"

namespace {

constexpr const char* kPoolName = "fx";

// The rotation that turns the up axis onto `direction` by the shortest arc.
engine::Quaternion UpAlong(engine::Vector3 direction) {
    const engine::Vector3 to = direction.Normalized();
    const engine::Vector3 up = engine::Vector3::Up();
    const float cosine = std::clamp(up.Dot(to), -1.0f, 1.0f);
    if (to.SqrMagnitude() == 0 || cosine > 0.99999f)
        return engine::Quaternion::Identity();
    if (cosine < -0.99999f)
        return engine::Quaternion::AngleAxis(180, engine::Vector3::Right());
    const float degrees = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
    return engine::Quaternion::AngleAxis(degrees, up.Cross(to));
}

std::vector<engine::ParticleEmitter*> EmittersOf(const engine::SceneObject& object) {
    return object.GetComponentsInChildren<engine::ParticleEmitter>(true);
}

}  // namespace

const engine::TemplateRef& ShotEffects::ImpactFor(const engine::RaycastHit& hit) const {
    if (hit.collider && hit.collider->characterBody)
        return blood;
    const engine::SceneObject* struck = hit.object.Get();
    if (struck && struck->Layer() >= 0 && struck->Layer() < 32 &&
        (static_cast<uint32_t>(metalLayers) >> struck->Layer() & 1u))
        return sparks;
    return dust;
}

const engine::AudioClip& ShotEffects::ImpactSoundFor(const engine::RaycastHit& hit) const {
    const engine::TemplateRef& look = ImpactFor(hit);
    if (&look == &blood)
        return bloodSound;
    return &look == &sparks ? metalSound : dustSound;
}

// Particles are asked first: headless, no shot looks through the world.
const ShotEffects* ShotEffects::Live() {
    if (!engine::ParticleSystem::Wanted())
        return nullptr;
    engine::World* world = engine::World::CurrentOrNull();
    const ShotEffects* look = world ? world->FindComponent<ShotEffects>() : nullptr;
    return look && look->IsLive() ? look : nullptr;
}

void ShotEffects::OnShot(engine::Vector3 from, engine::Vector3 along, float range,
                         const engine::RaycastHit* hit) {
    const ShotEffects* look = Live();
    if (!look)
        return;
    Spawn(look->muzzleFlash, from, along);
    const float distance = hit ? hit->distance : range;
    if (engine::SceneObject* streak = Spawn(look->tracer, from, along)) {
        // The streak dies where the ray ended.
        for (engine::ParticleEmitter* e : EmittersOf(*streak)) e->style.killDistance = distance;
    }
    if (hit) {
        Spawn(look->ImpactFor(*hit), hit->point,
              hit->normal.SqrMagnitude() > 0 ? hit->normal : -along);
        engine::AudioSource::PlayClipAtPoint(look->ImpactSoundFor(*hit), hit->point);
    }
}

void ShotEffects::OnLaunch(engine::Vector3 from, engine::Vector3 along) {
    if (const ShotEffects* look = Live()) {
        Spawn(look->launchFlash, from, along);
        engine::AudioSource::PlayClipAtPoint(look->launchSound, from);
    }
}

engine::SceneObject* ShotEffects::Spawn(const engine::TemplateRef& effect, engine::Vector3 position,
                                        engine::Vector3 up) {
    const engine::SceneObject* prefab = effect.Get();
    if (!prefab || !engine::ParticleSystem::Wanted())
        return nullptr;
    SpawnPool& pool = PoolManager::Get(kPoolName);
    engine::SceneObject* copy = pool.Spawn(*prefab, position, UpAlong(up));
    if (!copy)
        return nullptr;
    copy->SetActive(true);
    float lifespan = 0;
    for (const engine::ParticleEmitter* e : EmittersOf(*copy))
        lifespan = std::max(lifespan, e->Lifespan());
    pool.Despawn(copy, lifespan + 0.1);
    return copy;
}

void ShotEffects::Register() {
    engine::TypeRegistry::Register<ShotEffects>("ShotEffects")
        .Field("muzzleFlash", &ShotEffects::muzzleFlash)
        .Field("tracer", &ShotEffects::tracer)
        .Field("dust", &ShotEffects::dust)
        .Field("sparks", &ShotEffects::sparks)
        .Field("blood", &ShotEffects::blood)
        .Field("launchFlash", &ShotEffects::launchFlash)
        .Field("metalLayers", &ShotEffects::metalLayers)
        .Field("dustSound", &ShotEffects::dustSound)
        .Field("metalSound", &ShotEffects::metalSound)
        .Field("bloodSound", &ShotEffects::bloodSound)
        .Field("launchSound", &ShotEffects::launchSound);
}
