#include "kit/KitTypes.h"

#include "engine/EngineTypes.h"
#include "kit/scene/SceneLink.h"

void RegisterKitTypes() {
    engine::RegisterEngineTypes();
    SceneLink::Register();
}
