/*
 * Places its object at the target's position plus an offset on each update, and leaves its own
 * rotation alone.
 */
#include "game/camera/CamFollow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"

void CamFollow::Update() {
    engine::SceneObject* followed = target.Get();
    if (!followed) {
        // Written on each update while the target is missing; the object stays where it last was.
        engine::DebugLog::Log("Missing target ref !");
        return;
    }
    const engine::Transform& aim = followed->GetTransform();
    // With Self the offset turns with the target, so "behind" stays behind it; with World it keeps
    // its direction.
    const engine::Vector3 offset =
        offsetPositionSpace == Space::Self ? aim.Rotation() * offsetPosition : offsetPosition;
    GetTransform().SetPosition(aim.Position() + offset);
}

void CamFollow::Register() {
    using T = CamFollow;
    engine::TypeRegistry::RegisterEnum<Space>("Space", {{"Self", 0}, {"World", 1}});
    engine::TypeRegistry::Register<T>("CamFollow")
        .Field("target", &T::target)
        .Field("offsetPosition", &T::offsetPosition)
        .Field("offsetPositionSpace", &T::offsetPositionSpace)
        .Field("lookAt", &T::lookAt);
}
