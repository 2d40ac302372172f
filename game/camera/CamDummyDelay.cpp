/*
 * Registers the struct's two fields under the names that data refers to them by.
 */
#include "game/camera/CamDummyDelay.h"

#include "engine/core/TypeRegistry.h"

void CamDummyDelay::Register() {
    engine::TypeRegistry::RegisterStruct<CamDummyDelay>("CamDummyDelay")
        .Field("CamDummy", &CamDummyDelay::CamDummy)
        .Field("delay", &CamDummyDelay::delay);
}
