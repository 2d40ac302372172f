#include "kit/scene/PauseControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void PauseControl::Show(bool pause) {
    paused = pause;
    if (engine::SceneObject* panel = pausedPanel.Get())
        panel->SetActive(pause);
    for (const engine::ObjectRef& hidden : hideWhilePaused) {
        if (engine::SceneObject* object = hidden.Get())
            object->SetActive(!pause);
    }
}

void PauseControl::OnTapPause() {
    GetWorld().SetTimeScale(0);
    Show(true);
}

void PauseControl::OnTapResume() {
    GetWorld().SetTimeScale(1);
    Show(false);
}

void PauseControl::Register() {
    engine::TypeRegistry::Register<PauseControl>("PauseControl")
        .Field("pausedPanel", &PauseControl::pausedPanel)
        .Field("hideWhilePaused", &PauseControl::hideWhilePaused)
        .Handler("OnTapPause", &PauseControl::OnTapPause)
        .Handler("OnTapResume", &PauseControl::OnTapResume);
}
