#include "kit/character/ThirdPersonCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/services/OptionsStore.h"

namespace {

// The view the options' field of view is measured against (the engine camera's default).
constexpr float kNormalFieldOfView = 60;

}  // namespace

std::optional<engine::Vector3> ThirdPersonCamera::Head() const {
    const engine::SceneObject* followed = target.Get();
    if (!followed)
        return std::nullopt;
    return followed->GetTransform().Position() + engine::Vector3::Up() * height;
}

engine::Vector3 ThirdPersonCamera::ViewDirection() const {
    return engine::Quaternion::Euler(verticalAngle, horizontalAngle, 0) *
           engine::Vector3::Forward();
}

engine::Vector3 ThirdPersonCamera::EyePosition() const {
    const std::optional<engine::Vector3> head = Head();
    // With distance 4, a level view along +z and the head at (0, 1.6, 0), the eye is at (0, 1.6,
    // -4).
    return head ? *head - ViewDirection() * distance : GetTransform().Position();
}

void ThirdPersonCamera::FollowFieldOfView() {
    engine::Camera* lens = GetComponent<engine::Camera>();
    const std::uint64_t revision = engine::OptionsStore::Revision();
    if (!lens || (sceneFieldOfView > 0 && revision == optionsRevision))
        return;
    if (sceneFieldOfView > 0 && lens->fieldOfView != appliedFieldOfView)
        return;  // narrowed by the scope: tried again once it lets go
    if (sceneFieldOfView <= 0)
        sceneFieldOfView = lens->fieldOfView;
    appliedFieldOfView =
        sceneFieldOfView * engine::OptionsStore::Current().fieldOfView / kNormalFieldOfView;
    lens->fieldOfView = appliedFieldOfView;
    optionsRevision = revision;
}

void ThirdPersonCamera::LateUpdate() {
    FollowFieldOfView();
    // Orbit the head, `distance` back along the view.
    const std::optional<engine::Vector3> head = Head();
    if (!head)
        return;
    engine::Transform& transform = GetTransform();
    transform.SetPosition(EyePosition());
    transform.LookAt(*head);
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
