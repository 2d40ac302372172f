#include "engine/data/SceneFile.h"

#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/FieldJson.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ReferencePath.h"
#include "engine/data/SceneNameIndex.h"

namespace engine {
namespace {

using json = nlohmann::json;

constexpr int kLayerCount = 32;
constexpr auto Quote = &JsonFile::Quote;

// A problem at a place in the file; thrown inside the checker, caught at its top.
struct Problem {
    std::string pointer;
    std::string text;
};

// It never returns, so a check can stand at the head of a function and the code below it may rely
// on the check having passed.
[[noreturn]] void Fail(std::string pointer, std::string text) {
    throw Problem{std::move(pointer), std::move(text)};
}

// FieldJson leads nested problems with their sub-path ("/2/count: ..."); that part
// belongs to the pointer.
[[noreturn]] void FailField(const std::string& pointer, const std::string& error) {
    // With the pointer "/objects/0/components/1/items" and the error "/2/count: expected an int",
    // the problem is placed at "/objects/0/components/1/items/2/count" and keeps only "expected an
    // int" as its text. An error without a leading '/' belongs to the field itself.
    if (error.starts_with('/')) {
        size_t colon = error.find(": ");
        if (colon != std::string::npos)
            Fail(pointer + error.substr(0, colon), error.substr(colon + 2));
    }
    Fail(pointer, error);
}

// What a reference leads to. `component` is an index into the object's `components`; when empty,
// the object itself is meant.
struct Located {
    const ObjectDescription* object = nullptr;
    std::optional<size_t> component;
};

// Finds what a reference in the file names; `context` is the template holding the field.
std::optional<Located> Locate(SceneNameIndex& names, const TemplateDescription* context,
                              const std::string& text, const TypeDesc& type, std::string& error) {
    std::optional<ReferencePath> ref = ReferencePath::Parse(text, error);
    if (!ref)
        return std::nullopt;
    Located at;
    if (ref->toTemplate) {
        const TemplateDescription* found = names.FindTemplate(ref->templateId);
        if (!found) {
            error = "no template " + Quote(ref->templateId) + " in this scene file";
            return std::nullopt;
        }
        at.object =
            ref->path.empty() ? &found->root : names.FindPath(found->root.children, ref->path);
    } else {
        std::string_view head = std::string_view(ref->path).substr(0, ref->path.find('/'));
        if (context && context->root.name == head) {
            at.object = names.FindPath(std::span(&context->root, 1), ref->path);
        }
        if (!at.object)
            at.object = names.FindPath(names.Roots(), ref->path);
    }
    if (!at.object) {
        error = "no object " + Quote(ref->ObjectText()) + " in this scene file";
        return std::nullopt;
    }
    if (!ref->NamesComponent(type))
        return at;
    std::optional<const TypeInfo*> wanted = ref->WantedType(type, error);
    if (!wanted)
        return std::nullopt;
    std::vector<const TypeInfo*> types;
    for (const ComponentDescription& c : at.object->components) types.push_back(c.type);
    at.component = ref->PickComponent(types, *wanted, error);
    if (!at.component)
        return std::nullopt;
    return at;
}

// Calls `visit(object, context)` for every object of the scene, templates first.
template <class Visit>
void ForEachDescription(const SceneDescription& scene, Visit&& visit) {
    // A lambda cannot name itself, so the recursion goes through a std::function. Each object is
    // visited before its children, and the template is handed down the tree, so a deep child still
    // knows which template holds it; scene objects get null.
    std::function<void(const ObjectDescription&, const TemplateDescription*)> walk =
        [&](const ObjectDescription& o, const TemplateDescription* context) {
            visit(o, context);
            for (const ObjectDescription& child : o.children) walk(child, context);
        };
    for (const TemplateDescription& t : scene.templates) walk(t.root, &t);
    for (const ObjectDescription& o : scene.objects) walk(o, nullptr);
}

// --- checking the structure --------------------------------------------------

class Checker {
  public:
    explicit Checker(SceneDescription& scene) : scene(scene) {}

    // Checks the top level and fills `scene` along the way. A failure leaves it partly filled,
    // which does no harm because Parse works on a local description and drops it.
    void Document(const json& doc, const std::string& sceneName) {
        if (!doc.is_object())
            Fail("", "expected a scene {\"objects\": [...]}, got " + JsonFile::Describe(doc));
        for (const auto& [key, value] : doc.items()) {
            // Unknown keys are errors, so a misspelt "objects" is reported and does not quietly
            // give an empty scene.
            if (key != "scene" && key != "templates" && key != "objects") {
                Fail(JsonFile::Child("", key),
                     "unknown key (a scene has scene, templates, objects)");
            }
        }
        // The name comes from the caller. The "scene" key is optional and serves as a cross-check:
        // when present it must equal that name.
        scene.name = sceneName;
        if (doc.contains("scene")) {
            const json& name = doc["scene"];
            if (!name.is_string())
                Fail("/scene", "expected the scene name, got " + JsonFile::Describe(name));
            if (name.get<std::string>() != sceneName) {
                Fail("/scene", "the file says scene " + Quote(name.get<std::string>()) +
                                   " but is loaded as " + Quote(sceneName));
            }
        }
        if (doc.contains("templates")) {
            const json& list = Array(doc["templates"], "/templates");
            std::unordered_set<std::string> ids;
            for (size_t i = 0; i < list.size(); ++i) {
                std::string pointer = JsonFile::Child("/templates", i);
                TemplateDescription t;
                // Object must run before the id is read: it makes sure that "id" exists and is a
                // usable name. ObjectDescription has no place for the id, so it is taken from the
                // JSON again here.
                t.root = Object(list[i], pointer, true);
                t.id = list[i]["id"].get<std::string>();
                if (!ids.insert(t.id).second) {
                    Fail(pointer + "/id", "template id " + Quote(t.id) + " is used twice");
                }
                scene.templates.push_back(std::move(t));
            }
        }
        if (doc.contains("objects")) {
            const json& list = Array(doc["objects"], "/objects");
            for (size_t i = 0; i < list.size(); ++i) {
                scene.objects.push_back(Object(list[i], JsonFile::Child("/objects", i), false));
            }
        }
    }

  private:
    // Hands back the reference it was given, so no list is copied; the result lives as long as the
    // document.
    static const json& Array(const json& value, const std::string& pointer) {
        if (!value.is_array())
            Fail(pointer, "expected a list [...], got " + JsonFile::Describe(value));
        return value;
    }

    static std::string Text(const json& value, const std::string& pointer, const char* what) {
        // An empty string is refused like a wrong type, so callers get at least one character.
        if (!value.is_string() || value.get<std::string>().empty()) {
            Fail(pointer, std::string("expected ") + what + ", got " + JsonFile::Describe(value));
        }
        return value.get<std::string>();
    }

    static Vector3 Vector(const json& value, const std::string& pointer) {
        Vector3 v;
        // A vector holds no references, so the resolver can stay empty.
        if (auto e = FieldJson::Read(value, TypeDescOf<Vector3>(), &v, {}))
            FailField(pointer, *e);
        return v;
    }

    // A name that paths and "@Path:Type" can reach.
    static std::string Name(const json& value, const std::string& pointer, const char* what) {
        std::string name = Text(value, pointer, what);
        // "Arm/Left" would read as a child "Left" of "Arm", and "Arm:Left" as a component of
        // "Arm", so neither could be reached by its name.
        if (name.find_first_of("/:") != std::string::npos) {
            Fail(pointer, Quote(name) + ": names cannot hold '/' or ':' (references use them)");
        }
        return name;
    }

    // Checks one object and, by recursion, its children, each with a pointer extended from its
    // parent's. `templateRoot` is true only for the top object of a template, where "id" is
    // required; on other objects "id" is an unknown key.
    ObjectDescription Object(const json& value, const std::string& pointer, bool templateRoot) {
        if (!value.is_object()) {
            Fail(pointer, "expected an object {\"name\": ...}, got " + JsonFile::Describe(value));
        }
        static const std::unordered_set<std::string> kKeys = {"name",   "tag",        "layer",
                                                              "active", "position",   "rotation",
                                                              "scale",  "components", "children"};
        for (const auto& [key, unused] : value.items()) {
            if (!kKeys.contains(key) && !(templateRoot && key == "id")) {
                Fail(JsonFile::Child(pointer, key),
                     std::string("unknown object key (an object has ") +
                         (templateRoot ? "id, " : "") +
                         "name, tag, layer, active, position, rotation, scale, components, "
                         "children)");
            }
        }
        if (templateRoot) {
            if (!value.contains("id"))
                Fail(pointer, "missing \"id\"");
            Name(value["id"], pointer + "/id", "a template id");
        }
        if (!value.contains("name"))
            Fail(pointer, "missing \"name\"");
        ObjectDescription o;
        o.pointer = pointer;
        o.name = Name(value["name"], pointer + "/name", "a name");
        // A key left out keeps its optional empty, which tells the Builder to leave that property
        // as the World made it.
        if (value.contains("tag"))
            o.tag = Text(value["tag"], pointer + "/tag", "a tag");
        if (value.contains("layer")) {
            const json& layer = value["layer"];
            // The range is tested as 64-bit before the value is narrowed to int, so a number such
            // as 4294967297 is refused here and cannot wrap round to layer 1. A value written as
            // 3.0 is refused too, since the parser stores it as a float.
            if (!layer.is_number_integer() || layer.get<int64_t>() < 0 ||
                layer.get<int64_t>() >= kLayerCount) {
                Fail(pointer + "/layer",
                     "expected a layer 0..31, got " + JsonFile::Describe(layer));
            }
            o.layer = layer.get<int>();
        }
        if (value.contains("active")) {
            if (!value["active"].is_boolean()) {
                Fail(pointer + "/active",
                     "expected true or false, got " + JsonFile::Describe(value["active"]));
            }
            o.active = value["active"].get<bool>();
        }
        if (value.contains("position"))
            o.position = Vector(value["position"], pointer + "/position");
        if (value.contains("rotation"))
            o.rotation = Vector(value["rotation"], pointer + "/rotation");
        if (value.contains("scale"))
            o.scale = Vector(value["scale"], pointer + "/scale");
        if (value.contains("components")) {
            const json& list = Array(value["components"], pointer + "/components");
            for (size_t i = 0; i < list.size(); ++i) {
                o.components.push_back(
                    Component(list[i], JsonFile::Child(pointer + "/components", i)));
            }
        }
        if (value.contains("children")) {
            const json& list = Array(value["children"], pointer + "/children");
            for (size_t i = 0; i < list.size(); ++i) {
                o.children.push_back(
                    Object(list[i], JsonFile::Child(pointer + "/children", i), false));
            }
        }
        return o;
    }

    static ComponentDescription Component(const json& value, const std::string& pointer) {
        if (!value.is_object()) {
            Fail(pointer, "expected a component {\"type\": ...}, got " + JsonFile::Describe(value));
        }
        if (!value.contains("type"))
            Fail(pointer, "missing \"type\"");
        std::string typeName = Text(value["type"], pointer + "/type", "a component type");
        ComponentDescription c;
        c.pointer = pointer;
        c.type = TypeRegistry::Find(typeName);
        if (!c.type)
            Fail(pointer + "/type", "unknown component type " + Quote(typeName));
        // A type can be registered without a `create` function. It can still be named in
        // references, but no component can be made from it.
        if (!c.type->create)
            Fail(pointer + "/type", typeName + " cannot be made from data");
        // Every key left in `fields` is later treated as a registered field, by CheckFields and by
        // the Builder, so "type" has to be taken out of the copy.
        c.fields = value;
        c.fields.erase("type");
        return c;
    }

    SceneDescription& scene;
};

// Every field value, against a scratch component of its type, with references
// resolved inside the file.
void CheckFields(const SceneDescription& scene) {
    SceneNameIndex names(scene);
    ForEachDescription(scene, [&](const ObjectDescription& o, const TemplateDescription* context) {
        ReferenceResolver resolve = [&](const std::string& text, const TypeDesc& type,
                                        std::string& error) -> std::optional<Handle> {
            if (!Locate(names, context, text, type, error))
                return std::nullopt;
            return Handle{};
        };
        for (const ComponentDescription& c : o.components) {
            std::unique_ptr<engine::Component> scratch;
            try {
                scratch = TypeRegistry::Create(*c.type);
            } catch (const std::exception& e) {
                Fail(c.pointer, c.type->name + " cannot be made: " + e.what());
            }
            for (const auto& [key, value] : c.fields.items()) {
                if (auto e = FieldJson::SetField(*scratch, key, value, resolve))
                    FailField(JsonFile::Child(c.pointer, key), *e);
            }
        }
    });
}

// --- building ----------------------------------------------------------------

class Builder {
  public:
    Builder(const SceneDescription& scene, World& world)
        : scene(scene), world(world), names(scene) {}

    // The first two loops make every object and component, templates included, before any field is
    // set. References can therefore point forward in the file, or at each other in a circle, and
    // still find a live handle.
    void Run() {
        for (const TemplateDescription& t : scene.templates) {
            SceneObject* root = world.CreateTemplate(t.root.name);
            // The World knows the root by its object name; the id is registered separately, since
            // the two may differ.
            world.AddTemplateId(t.id, root);
            Make(t.root, root);
        }
        for (const ObjectDescription& o : scene.objects) Make(o, world.CreateObject(o.name));
        ForEachDescription(scene, [&](const ObjectDescription& o, const TemplateDescription* t) {
            SetFields(o, t);
        });
        ForEachDescription(scene, [&](const ObjectDescription& o, const TemplateDescription*) {
            // Each description was entered in `made` by the first pass, so `at` finds it.
            SceneObject& object = *made.at(&o).object;
            Transform& transform = object.GetTransform();
            if (o.position)
                transform.SetLocalPosition(*o.position);
            if (o.rotation)
                transform.SetLocalEulerAngles(*o.rotation);
            if (o.scale)
                transform.SetLocalScale(*o.scale);
            if (o.tag)
                object.SetTag(*o.tag);
            if (o.layer)
                object.SetLayer(*o.layer);
        });
        ForEachDescription(scene, [&](const ObjectDescription& o, const TemplateDescription*) {
            // Deactivation comes last, after fields, transforms, tags and layers are set on the
            // whole scene. Only inactive objects are touched.
            if (!o.active)
                made.at(&o).object->SetActive(false);
        });
    }

  private:
    // The live counterpart of one ObjectDescription. `components` runs parallel to the
    // description's list, so an index into one is valid for the other.
    struct Made {
        SceneObject* object = nullptr;
        std::vector<Component*> components;
    };

    // Records the object under its description's address, adds its components in file order, then
    // makes the children beneath it. The caller creates the object itself, because a template
    // root, a scene object and a child are each created differently.
    void Make(const ObjectDescription& o, SceneObject* object) {
        Made& entry = made[&o];
        entry.object = object;
        for (const ComponentDescription& c : o.components) {
            entry.components.push_back(object->AddComponent(*c.type));
        }
        for (const ObjectDescription& child : o.children) {
            // Under a template root a child is out of the scene too: activity comes from the root.
            Make(child, world.CreateObject(child.name, object));
        }
    }

    void SetFields(const ObjectDescription& o, const TemplateDescription* context) {
        ReferenceResolver resolve = [&](const std::string& text, const TypeDesc& type,
                                        std::string& error) -> std::optional<Handle> {
            std::optional<Located> at = Locate(names, context, text, type, error);
            if (!at)
                return std::nullopt;
            const Made& target = made.at(at->object);
            return at->component ? target.components[*at->component]->GetHandle()
                                 : target.object->GetHandle();
        };
        const Made& entry = made.at(&o);
        for (size_t i = 0; i < o.components.size(); ++i) {
            const ComponentDescription& c = o.components[i];
            for (const auto& [key, value] : c.fields.items()) {
                // Checked in Prepare; a failure here means the types changed in between.
                if (auto e = FieldJson::SetField(*entry.components[i], key, value, resolve)) {
                    ReportEngineError(scene.file + ": " + JsonFile::Child(c.pointer, key) + ": " +
                                      *e);
                }
            }
        }
    }

    const SceneDescription& scene;
    World& world;
    SceneNameIndex names;
    std::unordered_map<const ObjectDescription*, Made> made;
};

}  // namespace

std::optional<std::string> SceneFile::Load(const std::filesystem::path& file,
                                           const std::string& sceneName, SceneDescription& scene) {
    json document;
    // The message from Read already starts with the file name, so it is passed on unchanged.
    if (auto error = JsonFile::Read(file, document))
        return error;
    return Parse(document, file.string(), sceneName, scene);
}

std::optional<std::string> SceneFile::Parse(const json& document, const std::string& file,
                                            const std::string& sceneName, SceneDescription& scene) {
    // Work goes into a local description that is moved out only after both checks pass, so on an
    // error the caller's `scene` stays as it was.
    SceneDescription parsed;
    parsed.file = file;
    try {
        Checker(parsed).Document(document, sceneName);
        // This relies on Document having finished: it needs the complete tree to resolve
        // references and a creatable type on each component.
        CheckFields(parsed);
    } catch (const Problem& problem) {
        // The whole document has the empty pointer; no position to print then.
        return file + ": " + (problem.pointer.empty() ? "" : problem.pointer + ": ") + problem.text;
    }
    scene = std::move(parsed);
    return std::nullopt;
}

void SceneFile::Build(const SceneDescription& scene, World& world) {
    // The Builder lasts for this call only, so the addresses it keeps are not used once Build
    // returns.
    Builder(scene, world).Run();
}

// Accepts 1 to 100 bytes of ASCII letters, digits, '_', '-', '.' and space, not starting with a
// dot or a space. "Level 1" passes; "..", "a/b" and an empty name do not.
bool SceneFile::IsValidName(std::string_view name) {
    constexpr size_t kMaxLength = 100;
    if (name.empty() || name.size() > kMaxLength || name.front() == '.' || name.front() == ' ') {
        return false;
    }
    for (char c : name) {
        // The ranges are spelled out, so the answer does not depend on the locale, and bytes of
        // non-ASCII characters are refused.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-' || c == '.' || c == ' ';
        if (!plain)
            return false;
    }
    return true;
}

}  // namespace engine
