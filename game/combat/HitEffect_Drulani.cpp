/*
 * Shows an impact effect where a hit landed. OnHit takes an instance from the pool, turned by
 * UpAlong, switches it on and at once books its return, so nothing has to be tracked between hits.
 * Without an effect template, or when the pool yields no instance, the hit shows nothing.
 */
#include "game/combat/HitEffect_Drulani.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "kit/character/HitRecord.h"
#include "kit/pools/PoolManager.h"
#include "kit/pools/SpawnPool.h"

namespace {

constexpr const char* kPoolName = "hits";

// The rotation that turns the up axis onto `direction` by the shortest arc.
engine::Quaternion UpAlong(engine::Vector3 direction) {
    const engine::Vector3 to = direction.Normalized();
    if (to.SqrMagnitude() == 0)
        return engine::Quaternion::Identity();
    const engine::Vector3 up = engine::Vector3::Up();
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float cosine = std::clamp(up.Dot(to), -1.0f, 1.0f);
    // Straight down, the cross product vanishes and names no axis, so a half turn about the right
    // axis is used.
    if (cosine < -0.99999f)
        return engine::Quaternion::AngleAxis(180, engine::Vector3::Right());
    const engine::Vector3 axis = up.Cross(to);
    if (axis.SqrMagnitude() < 1e-12f)
        return engine::Quaternion::Identity();
    // For direction (1, 0, 0) the cosine is 0, the axis (0, 0, -1) and the angle 90 degrees.
    const float degrees = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
    return engine::Quaternion::AngleAxis(degrees, axis);
}

}  // namespace

void HitEffect_Drulani::SetDestroyAfter(float value) {
    destroyAfter = std::max(value, 0.0f);
}

void HitEffect_Drulani::OnHit(const HitRecord& hit) {
    const engine::SceneObject* effect = Effect.Get();
    if (!effect)
        return;
    SpawnPool& pool = PoolManager::Get(kPoolName);
    engine::SceneObject* instance = pool.Spawn(*effect, hit.point, UpAlong(hit.direction));
    if (!instance)
        return;
    instance->SetActive(true);
    pool.Despawn(instance, kEffectLifetime);
}

void HitEffect_Drulani::Register() {
    using H = HitEffect_Drulani;
    engine::TypeRegistry::Register<H>("HitEffect_Drulani")
        .Field("Effect", &H::Effect)
        .Property<float>(
            "DestroyAfter", [](const H& h) { return h.DestroyAfter(); },
            [](H& h, float value) { h.SetDestroyAfter(value); })
        .Message("OnHit", &H::OnHit);
}
