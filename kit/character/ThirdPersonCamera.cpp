#include "kit/character/ThirdPersonCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void ThirdPersonCamera::LateUpdate() {
    engine::SceneObject* followed = target.Get();
    if (!followed)
        return;
    // Orbit the head: the angles give the view direction (world yaw and pitch, in
    // degrees); the camera sits `distance` back along it.
    const engine::Vector3 head =
        followed->GetTransform().Position() + engine::Vector3::Up() * height;
    const engine::Quaternion view = engine::Quaternion::Euler(verticalAngle, horizontalAngle, 0);
    engine::Transform& transform = GetTransform();
    transform.SetPosition(head - view * engine::Vector3::Forward() * distance);
    transform.LookAt(head);
}

void ThirdPersonCamera::Register() {
    engine::TypeRegistry::Register<ThirdPersonCamera>("ThirdPersonCamera")
        .Field("target", &ThirdPersonCamera::target)
        .Field("aimImage", &ThirdPersonCamera::aimImage)
        .Field("horizontalAngle", &ThirdPersonCamera::horizontalAngle)
        .Field("verticalAngle", &ThirdPersonCamera::verticalAngle)
        .Field("distance", &ThirdPersonCamera::distance)
        .Field("height", &ThirdPersonCamera::height);
}
