#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

/// A scenario's way to name objects, components and their members:
/// `Path/To/Object`, `tag:TAG`, `type:Type`, a trailing `*` for every match,
/// `:Type` or `:Type[1]` for a component, `.Name` for a handler or field.
struct Selector {
    enum class Kind { Path, Tag, Type };

    Kind kind = Kind::Path;
    std::string object;  // the path, tag or type name
    bool all = false;
    std::string component;  // empty: the object itself (or, for type:, that type)
    int componentIndex = 0;
    std::string member;

    /// Parses `text`; `withMember` asks for a trailing `.Name`.
    static std::optional<Selector> Parse(std::string_view text, bool withMember,
                                         std::string& error);

    /// The matching objects in scene order (one at most unless `all`). Paths find
    /// inactive objects too; tags and types only objects active in hierarchy.
    std::vector<engine::SceneObject*> Objects(const engine::World& world) const;
    /// The selected component of `object`, or null.
    engine::Component* ComponentOf(const engine::SceneObject& object) const;
    bool NamesTransform() const { return component == "Transform"; }
    std::string Text() const;
};
