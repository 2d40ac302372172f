#include "engine/core/SceneObject.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world(&world), name(std::move(name)), transform(*this) {
    handle = HandleTable::Instance().Add(this);
}

SceneObject::~SceneObject() {
    components.clear();  // their handles go first
    HandleTable::Instance().Remove(handle);
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value)
        return;
    activeSelf = value;
    // A template only records the flag; activation is not propagated for it.
    if (!isTemplate)
        world->UpdateActivation(*this);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
    world->Reparent(*this, newParent, keepWorldPose);
}

// The list is a snapshot, so a caller can relink or reorder children while going through it.
std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> list;
    list.reserve(childCount);
    for (SceneObject* c = firstChild; c; c = c->nextSibling) list.push_back(c);
    return list;
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (SceneObject* c = firstChild; c; c = c->nextSibling) {
        if (c->name == childName)
            return c;
    }
    return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
    return FindPathAmong(firstChild, path);
}

SceneObject* SceneObject::FindPathAmong(SceneObject* first, std::string_view path) {
    // Each call consumes one name: "Arm/Hand" looks for Arm among these siblings, then recurses
    // into its children with "Hand".
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* c = first; c; c = c->nextSibling) {
        if (c->name != head)
            continue;
        if (slash == std::string_view::npos)
            return c;
        // Names may repeat: the first match along the whole path wins.
        if (SceneObject* found = FindPathAmong(c->firstChild, path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    // Starting at the parent means an object is not its own descendant.
    for (const SceneObject* o = parent; o; o = o->parent) {
        if (o == &ancestor)
            return true;
    }
    return false;
}

std::string SceneObject::Path() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent) chain.push_back(o);
    std::string path = chain.back()->name;
    // The chain runs from leaf to root, so it is read backwards: with three objects, index 2 is
    // the root already written, then come 1 and 0.
    for (size_t below = chain.size() - 1; below-- > 0;) path += "/" + chain[below]->name;
    return path;
}

Component* SceneObject::GetComponent(const TypeInfo& type, size_t index) const {
    for (const auto& c : components) {
        // The index drops only on a type match, thanks to the short circuit: index 1 skips the
        // first matching component and returns the second.
        if (c->Type().IsA(type) && index-- == 0)
            return c.get();
    }
    return nullptr;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = TypeRegistry::Create(type);
    Component* raw = component.get();
    world->AttachComponent(*this, std::move(component));
    return raw;
}

void SceneObject::SetTag(std::string value) {
    tag = std::move(value);
    world->NoteSceneChange();  // the finds by tag
}

// Appends at the end. The child must be unlinked first, since its old parent and sibling links are
// overwritten without repairing the old list.
void SceneObject::LinkChild(SceneObject* child) {
    child->parent = this;
    child->prevSibling = lastChild;
    child->nextSibling = nullptr;
    if (lastChild) {
        lastChild->nextSibling = child;
    } else {
        firstChild = child;
    }
    lastChild = child;
    ++childCount;
}

// The child must belong to this object. Without a previous or next sibling it was an end of the
// list, so firstChild or lastChild moves instead. Its own children stay attached to it.
void SceneObject::UnlinkChild(SceneObject* child) {
    if (child->prevSibling) {
        child->prevSibling->nextSibling = child->nextSibling;
    } else {
        firstChild = child->nextSibling;
    }
    if (child->nextSibling) {
        child->nextSibling->prevSibling = child->prevSibling;
    } else {
        lastChild = child->prevSibling;
    }
    child->prevSibling = child->nextSibling = nullptr;
    child->parent = nullptr;
    --childCount;
}

}  // namespace engine
