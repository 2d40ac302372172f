#pragma once

#include "engine/core/Handle.h"

namespace engine {

class SceneObject;
class Component;

/// A reference to a scene object that reads as absent once the object is gone.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const SceneObject* object);

    SceneObject* Get() const {
        return static_cast<SceneObject*>(HandleTable::Instance().Get(handle));
    }
    SceneObject* operator->() const { return Get(); }
    SceneObject& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return handle == other.handle; }

    Handle handle;
};

/// A reference to a component of type T that reads as absent once the
/// component (or its object) is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* component);

    T* Get() const;
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return handle == other.handle; }

    Handle handle;
};

/// A reference to a template (an object kept out of the scene, for spawning).
struct TemplateRef {
    ObjectRef object;
    SceneObject* Get() const { return object.Get(); }
    explicit operator bool() const { return static_cast<bool>(object); }
};

}  // namespace engine
