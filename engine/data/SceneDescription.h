#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"

namespace engine {

struct TypeInfo;

/// One component of a scene file, checked: its registered type and its field values
/// (the component's JSON object without "type").
struct ComponentDescription {
    const TypeInfo* type = nullptr;
    nlohmann::json fields = nlohmann::json::object();
    std::string pointer;  // JSON pointer of the component, for messages
};

/// One object of a scene file with its children, checked.
struct ObjectDescription {
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    bool active = true;
    std::optional<Vector3> position;
    std::optional<Vector3> rotation;  // Euler degrees
    std::optional<Vector3> scale;
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
    std::string pointer;
};

/// A template of a scene file: an object tree kept out of the scene, found by `id`.
struct TemplateDescription {
    std::string id;
    ObjectDescription root;
};

/// A whole scene file, checked and ready to build.
struct SceneDescription {
    std::string file;  // as given, for messages
    std::string name;
    std::vector<TemplateDescription> templates;
    std::vector<ObjectDescription> objects;
};

}  // namespace engine
