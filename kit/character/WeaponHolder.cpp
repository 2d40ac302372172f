/*
 * Resolves a weapon's holder by falling back from the set reference to a motor's object and then
 * to the weapon's own, or null without one.
 */
#include "kit/character/WeaponHolder.h"

#include "engine/core/SceneObject.h"
#include "kit/character/CharacterMotor.h"

engine::SceneObject* WeaponHolder(const engine::Component& weapon, const engine::ObjectRef& set) {
    if (engine::SceneObject* holder = set.Get())
        return holder;
    engine::SceneObject* own = weapon.Object();
    if (!own)
        return nullptr;
    if (CharacterMotor* motor = own->GetComponentInParent<CharacterMotor>())
        return motor->Object();
    return own;
}
