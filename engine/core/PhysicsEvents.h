#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;

/// What a trigger callback gets: the other collider, its object and the
/// object of its rigid body (when it has one).
struct TriggerEvent {
    Component* otherCollider = nullptr;
    ObjectRef otherObject;
    ObjectRef otherBodyObject;
};

/// What a contact-enter callback gets: as a trigger event, plus the first
/// contact point and its normal.
struct ContactEvent {
    Component* otherCollider = nullptr;
    ObjectRef otherObject;
    ObjectRef otherBodyObject;
    Vector3 point;
    Vector3 normal;
};

}  // namespace engine
