/*
 * Chooses the drawing camera by a new scan at each call, so a changed depth or enabled flag counts
 * at the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::Active() {
    World* world = World::CurrentOrNull();
    if (!world)
        return nullptr;
    Camera* best = nullptr;
    // Scene order, so the first of equal depth wins.
    for (Camera* camera : world->FindComponents<Camera>()) {
        // The null test lets a camera of negative depth win when it is alone. Depths 0, 2, 2 give
        // the second camera.
        if (camera->Enabled() && (!best || camera->depth > best->depth))
            best = camera;
    }
    return best;
}

void Camera::Register() {
    TypeRegistry::Register<Camera>("Camera")
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("fieldOfView", &Camera::fieldOfView);
}

}  // namespace engine
