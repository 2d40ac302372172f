/*
 * Turns its object around a fixed centre, with the angle scaled by frame time. At `speedMove` 1 a
 * full orbit takes 360 / 20 = 18 seconds; a negative value reverses it.
 */
#include "game/camera/MovementCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace {

constexpr float kDegreesPerSecond = 20;

}  // namespace

void MovementCamera::Start() {
    // Read once, so later moves of the target do not shift the orbit. Without a target, `point`
    // keeps the value it already has.
    if (engine::SceneObject* centre = target.Get())
        point = centre->GetTransform().Position();
}

void MovementCamera::Update() {
    GetTransform().RotateAround(point, engine::Vector3::Up(),
                                kDegreesPerSecond * speedMove * engine::Time::DeltaTime());
}

void MovementCamera::Register() {
    using T = MovementCamera;
    engine::TypeRegistry::Register<T>("MovementCamera")
        .Field("target", &T::target)
        .Field("speedMove", &T::speedMove)
        .Field("point", &T::point);
}
