/*
 * Splits a reference text such as "@Canvas/Clock:Label[1]" into object path, template id,
 * component type and index, and picks the component it means from an object's list. Parse checks
 * syntax only; WantedType then looks the type up in the registry, and PickComponent counts matches
 * among the types the caller passes in. NamesComponent is the question to ask before those two,
 * since a reference without a type can mean the object itself. Finding the object is left to the
 * caller.
 */
#include "engine/data/ReferencePath.h"

#include <charconv>

#include "engine/core/FieldType.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

constexpr std::string_view kTemplatePrefix = "template:";

bool HasEmptyName(std::string_view path) {
    if (path.empty())
        return true;
    // Each turn looks at the name beginning at `start`. "/a" and "a//b" fail because a slash sits
    // right there, "a/" because nothing follows the last slash.
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        if (slash == start || (slash == std::string_view::npos && start == path.size())) {
            return true;
        }
        if (slash == std::string_view::npos)
            return false;
        start = slash + 1;
    }
}

}  // namespace

std::optional<ReferencePath> ReferencePath::Parse(std::string_view text, std::string& error) {
    std::string quoted = "\"" + std::string(text) + "\"";
    if (text.empty() || text.front() != '@') {
        error = "expected a reference \"@Path\", got " + quoted;
        return std::nullopt;
    }
    std::string_view rest = text.substr(1);
    ReferencePath ref;
    // The prefix holds a ':' of its own, so it has to go before the search for the type separator.
    if (rest.starts_with(kTemplatePrefix)) {
        ref.toTemplate = true;
        rest.remove_prefix(kTemplatePrefix.size());
    }
    // The object part ends at the first ':'; the rest is a type name that may hold "::".
    size_t colon = rest.find(':');
    std::string_view objectPart = rest.substr(0, colon);
    if (colon != std::string_view::npos) {
        std::string_view typePart = rest.substr(colon + 1);
        if (!typePart.empty() && typePart.back() == ']') {
            size_t open = typePart.rfind('[');
            // In "Label[1]" the bracket is at 5 and the length is 8, so 8 - 5 - 2 = 1 digit is
            // taken. Without a '[' the digits stay empty and are refused below.
            std::string_view digits = open == std::string_view::npos
                                          ? std::string_view{}
                                          : typePart.substr(open + 1, typePart.size() - open - 2);
            size_t index = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // An overflowing number shows in `ec`, and trailing characters, as in "1x", in `end`.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
                error = "bad component index in " + quoted + " (expected \":Type[1]\")";
                return std::nullopt;
            }
            ref.typeIndex = index;
            typePart = typePart.substr(0, open);
        }
        // Tested after the index is cut off, so ":[1]" is refused like a bare ':'.
        if (typePart.empty()) {
            error = "missing component type after ':' in " + quoted;
            return std::nullopt;
        }
        ref.typeName = std::string(typePart);
    }
    if (ref.toTemplate) {
        size_t slash = objectPart.find('/');
        ref.templateId = std::string(objectPart.substr(0, slash));
        if (ref.templateId.empty()) {
            error = "missing template id in " + quoted;
            return std::nullopt;
        }
        // "Soldier" leaves the path empty, which means the template root; "Soldier/Gun" gives the
        // path "Gun"; "Soldier/" is an error, as a slash must be followed by a name.
        if (slash != std::string_view::npos) {
            ref.path = std::string(objectPart.substr(slash + 1));
            if (HasEmptyName(ref.path)) {
                error = "empty name in the path of " + quoted;
                return std::nullopt;
            }
        }
    } else {
        ref.path = std::string(objectPart);
        if (HasEmptyName(ref.path)) {
            error = ref.path.empty() ? "missing object path in " + quoted
                                     : "empty name in the path of " + quoted;
            return std::nullopt;
        }
    }
    return ref;
}

std::string ReferencePath::ObjectText() const {
    if (!toTemplate)
        return path;
    return "template:" + templateId + (path.empty() ? "" : "/" + path);
}

std::string ReferencePath::Text() const {
    std::string text = "@" + ObjectText();
    if (!typeName.empty()) {
        text += ":" + typeName;
        // Index 0 is what Parse assumes without brackets, so the shorter text reads back the same.
        if (typeIndex > 0)
            text += "[" + std::to_string(typeIndex) + "]";
    }
    return text;
}

bool ReferencePath::NamesComponent(const TypeDesc& fieldType) const {
    return !typeName.empty() || fieldType.kind == FieldKind::Component;
}

std::optional<const TypeInfo*> ReferencePath::WantedType(const TypeDesc& fieldType,
                                                         std::string& error) const {
    // A null pointer inside the optional is a valid answer, which PickComponent takes as "any
    // component"; only an empty optional is a failure.
    if (typeName.empty())
        return TypeRegistry::Find(fieldType.cppType);
    const TypeInfo* named = TypeRegistry::Find(typeName);
    if (!named) {
        error = "unknown component type \"" + typeName + "\" in \"" + Text() + "\"";
        return std::nullopt;
    }
    return named;
}

std::optional<size_t> ReferencePath::PickComponent(std::span<const TypeInfo* const> types,
                                                   const TypeInfo* wanted,
                                                   std::string& error) const {
    size_t seen = 0;
    // The result is a position in `types`, not among the matches. With types A, B, A, where B does
    // not derive from A, wanted A and typeIndex 1, the first A raises `seen` to 1, B is skipped,
    // and the last A returns 2.
    for (size_t i = 0; i < types.size(); ++i) {
        if (wanted && !types[i]->IsA(*wanted))
            continue;
        if (seen++ == typeIndex)
            return i;
    }
    std::string what = wanted ? wanted->name : std::string("component");
    // No match returned, so `seen` now holds the number of matching components, which tells "has
    // none" from "has too few".
    if (seen == 0) {
        error = "object \"" + ObjectText() + "\" has no " + what;
    } else {
        error = "object \"" + ObjectText() + "\" has " + std::to_string(seen) + " " + what +
                ", so no " + what + "[" + std::to_string(typeIndex) + "]";
    }
    return std::nullopt;
}

}  // namespace engine
