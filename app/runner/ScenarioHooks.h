#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/HandlerArg.h"
#include "engine/core/SceneObject.h"

/// What the game layers add to the runner: the kit's hit record for `send`, the
/// kit gun for `shoot`, the configuration cipher for `files` with "encrypt".
/// Each returns an error text when it cannot do what is asked.
struct ScenarioHooks {
    /// Builds the message argument from a send step's "damage", "point", "from"; `target` is
    /// the first object the step sends to.
    std::function<std::optional<std::string>(const nlohmann::json& step,
                                             engine::SceneObject& target, engine::MessageArg& arg)>
        makeHitRecord;
    std::function<std::optional<std::string>(engine::SceneObject& target,
                                             engine::SceneObject& shooter)>
        shoot;
    std::function<std::optional<std::string>(const std::string& plain, std::string& encrypted)>
        encrypt;

    static ScenarioHooks& Installed();
};
