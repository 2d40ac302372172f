#pragma once

#include <string>

#include "engine/core/Behaviour.h"

/// A generic scene-load control for scene wiring where no game handler
/// fits: Load() asks for `sceneName`, or for `buildIndex` when no name is set.
class SceneLink : public engine::Behaviour {
  public:
    std::string sceneName;
    int32_t buildIndex = -1;

    void Load();
    void LoadName(const std::string& name);
    void LoadIndex(int32_t index);

    static void Register();
};
