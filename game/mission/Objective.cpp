/*
 * Registers Objective's fields with the type registry by name; the strings repeat the members'
 * spelling, "Asociated" included, and must stay the same for data that uses them.
 */
#include "game/mission/Objective.h"

#include "engine/core/TypeRegistry.h"

void Objective::Register() {
    engine::TypeRegistry::RegisterStruct<Objective>("Objective")
        .Field("type", &Objective::type)
        .Field("SwitchPlayer", &Objective::SwitchPlayer)
        .Field("PositionRef", &Objective::PositionRef)
        .Field("Use", &Objective::Use)
        .Field("AsociatedObjectsToEnable", &Objective::AsociatedObjectsToEnable)
        .Field("AsociatedObjectsToDisable", &Objective::AsociatedObjectsToDisable)
        .Field("AsociatedObjects", &Objective::AsociatedObjects);
}
