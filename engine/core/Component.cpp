/*
 * Ties a component's lifetime to its entry in the handle table and turns changes of the enabled
 * flag into callbacks. Enabling is handed to the world, while disabling is completed here.
 */
#include "engine/core/Component.h"

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

// A copy (spawn) keeps the type and the enabled flag, nothing of the original's life.
Component::Component(const Component& other) : enabled(other.enabled), typeInfo(other.typeInfo) {}

Component::~Component() {
    if (!handle.IsNull())
        HandleTable::Instance().Remove(handle);
}

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    // The flag is stored even when the checks below allow no callback, as on an inactive object.
    enabled = value;
    if (!owner || !created || !owner->ActiveInHierarchy() || destroyed)
        return;
    World& world = owner->GetWorld();
    if (value) {
        world.Activate(*this);
    } else if (enabledNotified) {
        // Cleared before the callback, so OnDisabled already sees IsLive() as false.
        enabledNotified = false;
        live = false;
        try {
            OnDisabled();
        } catch (...) {
            ReportCallbackError(std::current_exception(), typeInfo->name, "disabled");
        }
    }
}

}  // namespace engine
