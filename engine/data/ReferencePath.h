#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct TypeDesc;
struct TypeInfo;

/// A reference as scene files and scenarios write it: "@Path/To/Object", "@Path:Type",
/// "@Path:Type[1]" (the second component of that type), "@template:Id", and below a
/// template "@template:Id/Child:Type". Type names may hold "::".
struct ReferencePath {
    bool toTemplate = false;
    std::string templateId;  // when toTemplate
    std::string path;        // '/'-separated names; below the template root for a template
    std::string typeName;    // empty: the object itself
    size_t typeIndex = 0;

    /// Parses `text`; fills `error` and returns nothing when it is not a reference.
    static std::optional<ReferencePath> Parse(std::string_view text, std::string& error);

    /// The reference written back ("@..."), the form Parse reads.
    std::string Text() const;
    /// The object part for messages: "Canvas/Clock" or "template:Soldier/Gun".
    std::string ObjectText() const;

    /// Whether it names a component: an explicit ":Type", or any reference held by a
    /// component field (which then means the first component of the field's type).
    bool NamesComponent(const TypeDesc& fieldType) const;
    /// The registered type asked for: the ":Type", else the component field's type (null:
    /// any component). Fills `error` for a type name nobody registered.
    std::optional<const TypeInfo*> WantedType(const TypeDesc& fieldType, std::string& error) const;
    /// Which of `types` (the components of the object found, in order) is meant: the
    /// typeIndex-th that is `wanted` or derives from it. Fills `error` when none is.
    std::optional<size_t> PickComponent(std::span<const TypeInfo* const> types,
                                        const TypeInfo* wanted, std::string& error) const;
};

}  // namespace engine
