/*
 * Keeps an object facing its target, either exactly or by easing towards it; with no target the
 * rotation is left alone.
 */
#include "game/combat/LookAtTargetController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

void LookAtTargetController::LateUpdate() {
    engine::SceneObject* target = Target.Get();
    if (!target)
        return;
    engine::Transform& transform = GetTransform();
    const engine::Vector3 toTarget = target->GetTransform().Position() - transform.Position();
    // Closer than a millionth of a unit there is no usable direction to face.
    if (toTarget.SqrMagnitude() < 1e-12f)
        return;
    const engine::Quaternion facing = engine::Quaternion::LookRotation(toTarget);
    if (!smooth) {
        transform.SetRotation(facing);
        return;
    }
    // A 0.02 s frame with damping 5 covers 0.1 of the remaining turn, so the motion slows as it
    // nears the target. The upper limit stops a long frame from overshooting.
    const float share = std::clamp(engine::Time::DeltaTime() * damping, 0.0f, 1.0f);
    transform.SetRotation(engine::Quaternion::Slerp(transform.Rotation(), facing, share));
}

void LookAtTargetController::Register() {
    using T = LookAtTargetController;
    engine::TypeRegistry::Register<T>("LookAtTargetController")
        .Field("Target", &T::Target)
        .Field("smooth", &T::smooth)
        .Field("damping", &T::damping);
}
