/*
 * Moves the camera each late update towards a point behind and above its target, then turns it to
 * face the target. Only the position is damped; the view direction is set outright. Without a
 * target, or while no game time passes, the camera keeps its place.
 */
#include "kit/camera/SmoothFollowCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

void SmoothFollowCamera::SetTarget(engine::SceneObject* newTarget) {
    target = newTarget;
}

void SmoothFollowCamera::LateUpdate() {
    engine::SceneObject* followed = target.Get();
    if (!followed)
        return;
    const float dt = engine::Time::DeltaTime();
    // Game time: while the game is stopped the camera stands still.
    if (dt <= 0)
        return;

    const engine::Transform& aim = followed->GetTransform();
    engine::Vector3 back = engine::Vector3::Forward();
    if (followRotation) {
        back = aim.Forward();
        // Flattening keeps a target's pitch from lifting or sinking the camera. A target facing
        // straight up or down has no level direction left, so world forward stands in.
        back.y = 0;
        back = back.SqrMagnitude() > 1e-8f ? back.Normalized() : engine::Vector3::Forward();
    }
    const engine::Vector3 wanted =
        aim.Position() - back * distance + engine::Vector3::Up() * height;

    engine::Transform& transform = GetTransform();
    // Exponential damping: the same share of the gap closes per second at any frame
    // rate; no damping snaps.
    const float share = damping > 0 ? 1 - std::exp(-damping * dt) : 1;
    // With damping 3 and a frame of 1/60 s the share is about 0.049, so a gap of 2 closes by about
    // 0.1. LookAt comes after the move because it depends on the new position.
    transform.SetPosition(engine::Vector3::Lerp(transform.Position(), wanted, share));
    transform.LookAt(aim.Position());
}

void SmoothFollowCamera::Register() {
    engine::TypeRegistry::Register<SmoothFollowCamera>("SmoothFollowCamera")
        .Field("target", &SmoothFollowCamera::target)
        .Field("distance", &SmoothFollowCamera::distance)
        .Field("height", &SmoothFollowCamera::height)
        .Field("damping", &SmoothFollowCamera::damping)
        .Field("followRotation", &SmoothFollowCamera::followRotation);
}
