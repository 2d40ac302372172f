#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Who holds a weapon: the one set on it, else the nearest character (motor)
/// at or above it, else the weapon's own object.
engine::SceneObject* WeaponHolder(const engine::Component& weapon, const engine::ObjectRef& set);
