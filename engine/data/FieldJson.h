#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldType.h"
#include "engine/core/Handle.h"

namespace engine {

class Component;
class World;
struct StaticInfo;

/// Turns a reference text ("@Path", "@Path:Type", "@Path:Type[1]", "@template:Id") into
/// a handle: an object's for Object and Template fields and for bindings on objects, a
/// component's for Component fields and ":Type" targets. Fills `error` when it names nothing.
using ReferenceResolver = std::function<std::optional<Handle>(
    const std::string& reference, const TypeDesc& type, std::string& error)>;

/// Registered field values as JSON, the one conversion shared by the scene loader and the
/// scenario runner (`set`, `field`).
///
/// Forms: bool, int (an integral number within 32 bits), float, text; Vector3 [x, y, z];
/// Quaternion [x, y, z] Euler degrees or [x, y, z, w]; Color [r, g, b] or [r, g, b, a];
/// references "@..." or null; a binding {"target": "@...", "method": "Name", "arg": v};
/// an enumeration member by name (or its number); a struct as an object of its fields;
/// a list as an array; an asset by its name.
///
/// A conversion error is the problem only ("expected an int, got \"x\""), led by the
/// sub-path inside lists and structs ("/2/count: ..."); callers add their own position.
class FieldJson {
  public:
    /// Converts `value` into the field of type `type` at `address`. The value is checked
    /// whole first, so a bad value leaves the field as it was (asset names alone are known
    /// only to the asset, so an unknown one inside a list or struct is found while writing).
    static std::optional<std::string> Read(const nlohmann::json& value, const TypeDesc& type,
                                           void* address, const ReferenceResolver& resolve);
    /// The field's value as JSON, in the forms Read takes. References are written as
    /// the path of what they point at ("@Root/Child", "@Root/Child:Type"), or null.
    /// Rotations are written as [x, y, z, w].
    static nlohmann::json Write(const TypeDesc& type, const void* address);

    /// Sets the registered field `fieldName` of `component` (plain or property field).
    static std::optional<std::string> SetField(Component& component, const std::string& fieldName,
                                               const nlohmann::json& value,
                                               const ReferenceResolver& resolve);
    /// Reads the registered field `fieldName`; fills `error` for an unknown field.
    static std::optional<nlohmann::json> GetField(const Component& component,
                                                  const std::string& fieldName, std::string& error);
    static std::optional<std::string> SetStatic(const StaticInfo& info, const nlohmann::json& value,
                                                const ReferenceResolver& resolve);
    static nlohmann::json GetStatic(const StaticInfo& info);

    /// Resolves against the live world: paths by World::FindPath (active or not), ":Type"
    /// by registered type (derived types count), "[k]" the k-th of that type, templates by
    /// World::FindTemplate.
    static ReferenceResolver WorldResolver(World& world);
};

}  // namespace engine
