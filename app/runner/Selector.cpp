/*
 * Turns a short text into a query for scene objects and runs it. Parse splits the text into kind,
 * object, component and member and checks the component name against the type registry. Objects
 * then finds the matches in a world, ComponentOf picks the named component from one object, and
 * Text writes the query back out for messages. A Selector holds names and no object pointers, so
 * each call to Objects searches the world anew.
 */
#include "app/runner/Selector.h"

#include <cctype>

#include "engine/core/TypeRegistry.h"

namespace {

bool IsIdentifier(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        // The cast is needed because std::isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

// A ':' that is not half of a "::" namespace separator.
size_t FindSingleColon(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ':')
            continue;
        bool before = i > 0 && text[i - 1] == ':';
        bool after = i + 1 < text.size() && text[i + 1] == ':';
        if (!before && !after)
            return i;
        // Jumps over the second half of "::". In "a::B:C" the colons at 1 and 2 are passed over
        // and 4 is returned.
        if (after)
            ++i;
    }
    return std::string_view::npos;
}

// Matches the first path segment among `first` and its later siblings, and the rest below each
// match. Siblings may share a name, so "A/B" finds the B children of every A. A null `first` finds
// nothing.
void CollectPath(engine::SceneObject* first, std::string_view path,
                 std::vector<engine::SceneObject*>& found) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (engine::SceneObject* o = first; o; o = o->NextSibling()) {
        if (o->Name() != head)
            continue;
        if (slash == std::string_view::npos) {
            found.push_back(o);
        } else {
            CollectPath(o->FirstChild(), path.substr(slash + 1), found);
        }
    }
}

}  // namespace

// Cuts the pieces off in a fixed order: prefix, member, component, then the star. With a member
// asked for, "Level/Enemy*:Health[1].hp" gives member "hp", component "Health" with index 1, `all`
// set, and object "Level/Enemy".
std::optional<Selector> Selector::Parse(std::string_view text, bool withMember,
                                        std::string& error) {
    Selector s;
    std::string_view rest = text;
    if (rest.starts_with("tag:")) {
        s.kind = Kind::Tag;
        rest.remove_prefix(4);
    } else if (rest.starts_with("type:")) {
        s.kind = Kind::Type;
        rest.remove_prefix(5);
    }
    if (withMember) {
        // The last dot is used, so earlier dots stay part of the object name.
        size_t dot = rest.rfind('.');
        if (dot == std::string_view::npos || !IsIdentifier(rest.substr(dot + 1))) {
            error = "\"" + std::string(text) + "\" names no member (expected ...\".Name\")";
            return std::nullopt;
        }
        s.member = std::string(rest.substr(dot + 1));
        rest = rest.substr(0, dot);
    }
    size_t colon = FindSingleColon(rest);
    std::string_view objectPart = rest.substr(0, colon);
    if (colon != std::string_view::npos) {
        std::string_view componentPart = rest.substr(colon + 1);
        if (size_t open = componentPart.find('['); open != std::string_view::npos) {
            if (!componentPart.ends_with("]")) {
                error = "\"" + std::string(text) + "\": a component index needs a closing ]";
                return std::nullopt;
            }
            std::string digits(componentPart.substr(open + 1, componentPart.size() - open - 2));
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
                error = "\"" + std::string(text) + "\": bad component index";
                return std::nullopt;
            }
            s.componentIndex = std::stoi(digits);
            componentPart = componentPart.substr(0, open);
        }
        s.component = std::string(componentPart);
    }
    if (objectPart.ends_with("*")) {
        s.all = true;
        objectPart.remove_suffix(1);
    }
    s.object = std::string(objectPart);
    if (s.object.empty()) {
        error = "\"" + std::string(text) + "\" names no object";
        return std::nullopt;
    }
    // "type:Gun" alone means the Gun component itself, while "type:Gun:Ammo" means the Ammo
    // component on objects that have a Gun.
    if (s.kind == Kind::Type && s.component.empty())
        s.component = s.object;
    if (!s.component.empty() && s.component != "Transform" &&
        !engine::TypeRegistry::Find(s.component)) {
        error = "\"" + std::string(text) + "\": no component type \"" + s.component + "\"";
        return std::nullopt;
    }
    return s;
}

std::vector<engine::SceneObject*> Selector::Objects(const engine::World& world) const {
    std::vector<engine::SceneObject*> found;
    switch (kind) {
        case Kind::Path: {
            std::vector<engine::SceneObject*> roots = world.Roots();
            // CollectPath follows NextSibling from the first root, so it relies on the roots being
            // linked as siblings.
            CollectPath(roots.empty() ? nullptr : roots.front(), object, found);
            break;
        }
        case Kind::Tag:
            found = world.FindAllWithTag(object);
            break;
        case Kind::Type: {
            const engine::TypeInfo* type = engine::TypeRegistry::Find(object);
            // When a component is given, Parse checks only that name, so in "type:X:Y" an
            // unregistered X gets this far and matches nothing.
            if (!type)
                break;
            world.ForEachObject(
                [&](engine::SceneObject& o) {
                    if (o.GetComponent(*type))
                        found.push_back(&o);
                },
                false);
            break;
        }
    }
    if (!all && found.size() > 1)
        found.resize(1);
    return found;
}

engine::Component* Selector::ComponentOf(const engine::SceneObject& object) const {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(component);
    if (!type)
        return nullptr;
    if (componentIndex < 0)
        return nullptr;
    return object.GetComponent(*type, static_cast<size_t>(componentIndex));
}

std::string Selector::Text() const {
    std::string text = kind == Kind::Tag ? "tag:" : kind == Kind::Type ? "type:" : "";
    text += object;
    if (all)
        text += "*";
    if (!component.empty() && !(kind == Kind::Type && component == object)) {
        text += ":" + component;
        // Index 0 is the default and is left out, so "Enemy:Health[0]" is written as
        // "Enemy:Health".
        if (componentIndex)
            text += "[" + std::to_string(componentIndex) + "]";
    }
    if (!member.empty())
        text += "." + member;
    return text;
}
