/*
 * Registers the struct's four fields under their own names, so they can be reached by name through
 * the type registry.
 */
#include "game/mission/AssociatedObject.h"

#include "engine/core/TypeRegistry.h"

void AssociatedObject::Register() {
    engine::TypeRegistry::RegisterStruct<AssociatedObject>("AssociatedObject")
        .Field("DisableOnNext", &AssociatedObject::DisableOnNext)
        .Field("Prefab", &AssociatedObject::Prefab)
        .Field("AObject", &AssociatedObject::AObject)
        .Field("Instanced", &AssociatedObject::Instanced);
}
