/*
 * Turns a call wired in a scene into a scene request on the world; a non-empty name wins over the
 * build index, and the handlers registered at the end are the entry points that wiring reaches by
 * name.
 */
#include "kit/scene/SceneLink.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void SceneLink::Load() {
    if (!sceneName.empty()) {
        LoadName(sceneName);
    } else {
        LoadIndex(buildIndex);
    }
}

void SceneLink::LoadName(const std::string& name) {
    GetWorld().RequestScene(name);
}

void SceneLink::LoadIndex(int32_t index) {
    GetWorld().RequestScene(static_cast<int>(index));
}

void SceneLink::Register() {
    engine::TypeRegistry::Register<SceneLink>("SceneLink")
        .Field("sceneName", &SceneLink::sceneName)
        .Field("buildIndex", &SceneLink::buildIndex)
        .Handler("Load", &SceneLink::Load)
        .Handler("LoadName", &SceneLink::LoadName)
        .Handler("LoadIndex", &SceneLink::LoadIndex);
}
