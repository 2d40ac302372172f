#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;
struct TypeInfo;
struct TriggerEvent;
struct ContactEvent;

/// Bits telling which callbacks a component type overrides, so the frame
/// loop only walks the components that need each walk.
enum CallbackBits : uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsGui = 1u << 2,
    kCallsPhysics = 1u << 4,
};

/// Anything attached to a scene object. Callbacks (the engine's entry points):
/// - OnCreated: once, when the object is first active in hierarchy;
/// - OnEnabled / OnDisabled: each time it becomes live (enabled on an active
///   object) or stops being live;
/// - Start: once, before its first Update; Update, LateUpdate, OnGui: per frame;
/// - trigger and contact callbacks after each physics step;
/// - OnQuit when the application quits; OnDestroyed when it is destroyed.
class Component {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGui() {}
    virtual void OnTriggerEnter(const TriggerEvent&) {}
    virtual void OnTriggerStay(const TriggerEvent&) {}
    virtual void OnTriggerExit(const TriggerEvent&) {}
    virtual void OnContactEnter(const ContactEvent&) {}
    virtual void OnQuit() {}
    virtual void OnDestroyed() {}

    /// The object this component sits on; null for a behaviour made without one.
    SceneObject* Object() const { return owner; }
    Transform& GetTransform() const;
    const TypeInfo& Type() const { return *typeInfo; }
    /// Its registered type, or null while it is not yet made by the registry.
    const TypeInfo* TypeIfKnown() const { return typeInfo; }
    Handle GetHandle() const { return handle; }
    /// Its place among its object's components.
    uint32_t IndexInObject() const { return indexInObject; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, created, and on an object active in hierarchy.
    bool IsLive() const { return live; }
    bool HasStarted() const { return started; }

    template <class T>
    T* GetComponent() const;

  private:
    friend class World;
    friend class SceneObject;
    friend class TypeRegistry;
    friend class WalkOrder;

    // Hot flags first: the frame loop reads them next to the vtable pointer.
    bool live = false;
    bool started = false;
    bool enabled = true;
    bool created = false;
    bool enabledNotified = false;
    bool destroyed = false;
    // Whether its object was active in hierarchy when the walk numbered activationSerial
    // began; set when that object's activation changes during that walk.
    bool activeAtWalkStart = true;
    bool ordered = false;  // in the walk order's lists (its object placed)
    uint32_t indexInObject = 0;
    uint64_t activationSerial = 0;
    SceneObject* owner = nullptr;
    const TypeInfo* typeInfo = nullptr;
    Handle handle;
};

}  // namespace engine
