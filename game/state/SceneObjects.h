#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// Shows or hides the referenced object; a reference that is unset or whose object is gone is
/// skipped, as a scene may leave a slot empty.
inline void SetActive(const engine::ObjectRef& object, bool active) {
    if (engine::SceneObject* found = object.Get())
        found->SetActive(active);
}
