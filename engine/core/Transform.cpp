#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* parent = owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 value) {
    const Transform* parent = Parent();
    localPosition = parent ? parent->InverseTransformPoint(value) : value;
    Changed();
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion value) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left. SetLocalRotation
    // normalizes the result and bumps the change counter.
    SetLocalRotation(parent ? parent->Rotation().Inverse() * value : value);
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale().Scaled(localScale) : localScale;
}

void Transform::Teleport(Vector3 position) {
    SetPosition(position);
    ++teleports;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and localPosition (5, 0, 0), the
    // point (1, 0, 0) becomes (7, 0, 0).
    Vector3 inParent = localRotation * local.Scaled(localScale) + localPosition;
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = Parent();
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = localRotation.Inverse() * (inParent - localPosition);
    // An axis scaled to 0 has no inverse; it yields 0 here instead of infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
    SetPosition(Position() + (relativeToSelf ? Rotation() * delta : delta));
}

void Transform::Rotate(Vector3 degrees) {
    SetLocalRotation(localRotation * Quaternion::Euler(degrees));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 dir = target - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() > 1e-12f)
        SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    owner->SetParent(parent ? &parent->Object() : nullptr, keepWorldPose);
}

}  // namespace engine
