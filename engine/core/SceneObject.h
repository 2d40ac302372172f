#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class World;
struct TypeInfo;

/// A node of the scene graph: name, tag, layer, its own active flag, a
/// transform, ordered children and components. Objects are made and destroyed
/// only through the World; references to them are ObjectRef handles.
class SceneObject {
  public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value);
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }

    bool ActiveSelf() const { return activeSelf; }
    /// Its own flag and every ancestor's flag are set (and it is in the scene).
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    World& GetWorld() const { return *world; }
    Handle GetHandle() const { return handle; }
    bool IsTemplate() const { return isTemplate; }
    /// Destroy was asked for; the object goes at the end of a frame.
    bool IsDestroyPending() const { return destroyPending; }

    SceneObject* Parent() const { return parent; }
    void SetParent(SceneObject* newParent, bool keepWorldPose = true);
    SceneObject* FirstChild() const { return firstChild; }
    SceneObject* LastChild() const { return lastChild; }
    SceneObject* NextSibling() const { return nextSibling; }
    SceneObject* PrevSibling() const { return prevSibling; }
    /// Made into the scene and not destroyed (templates and their copies-to-be are not).
    bool InScene() const { return inScene; }
    /// Sorts as the object's place in depth-first scene order (kept by the walk order).
    uint64_t OrderKey() const { return orderKey; }
    size_t ChildCount() const { return childCount; }
    std::vector<SceneObject*> Children() const;
    /// The direct child named `childName`, active or not.
    SceneObject* FindChild(std::string_view childName) const;
    /// A descendant by a '/'-separated path of names, active or not.
    SceneObject* FindPath(std::string_view path) const;
    bool IsDescendantOf(const SceneObject& ancestor) const;
    /// The names from its root down to it, '/'-separated ("Root/Child/Leaf").
    std::string Path() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    /// Adds a component of a registered type; it is created and enabled at
    /// once when the object is active.
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* AddComponent();
    /// The `index`-th component (in component order) whose type is `type` or derives from it.
    Component* GetComponent(const TypeInfo& type, size_t index = 0) const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  private:
    friend class World;
    friend class WalkOrder;
    SceneObject(World& world, std::string name);

    /// The first of `first` and its next siblings, depth-first, along which the
    /// '/'-separated names of `path` lead to an object.
    static SceneObject* FindPathAmong(SceneObject* first, std::string_view path);
    void LinkChild(SceneObject* child);
    void UnlinkChild(SceneObject* child);

    World* world;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool isTemplate = false;
    bool inScene = false;
    bool destroyPending = false;
    bool orderPlaced = false;   // orderKey holds its place
    bool orderWaiting = false;  // scratch of WalkOrder::Apply
    uint64_t orderKey = 0;
    Handle handle;
    Transform transform;
    SceneObject* parent = nullptr;
    SceneObject* firstChild = nullptr;
    SceneObject* lastChild = nullptr;
    SceneObject* prevSibling = nullptr;
    SceneObject* nextSibling = nullptr;
    size_t childCount = 0;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components) {
        if (auto* typed = ComponentCast::To<T>(c.get()))
            return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components) {
        if (auto* typed = ComponentCast::To<T>(c.get()))
            found.push_back(typed);
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy)
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (SceneObject* c = firstChild; c; c = c->nextSibling) {
        if (T* found = c->GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy)
        return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (SceneObject* c = firstChild; c; c = c->nextSibling) {
        for (T* each : c->GetComponentsInChildren<T>(includeInactive)) found.push_back(each);
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent) {
        if (T* found = o->GetComponent<T>())
            return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}

inline ObjectRef::ObjectRef(const SceneObject* object) {
    if (object)
        handle = object->GetHandle();
}

template <class T>
Ref<T>::Ref(const T* component) {
    if (component)
        handle = static_cast<const Component*>(component)->GetHandle();
}

template <class T>
T* Ref<T>::Get() const {
    // A Ref is only ever made from a T, and the generation rules out reuse.
    return static_cast<T*>(static_cast<Component*>(HandleTable::Instance().Get(handle)));
}

}  // namespace engine

namespace engine {

template <class T>
T* SceneObject::AddComponent() {
    return static_cast<T*>(AddComponent(TypeRegistry::Of<T>()));
}

}  // namespace engine
