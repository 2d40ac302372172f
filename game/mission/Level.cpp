/*
 * Registers Level's objective list under the field name "All".
 */
#include "game/mission/Level.h"

#include "engine/core/TypeRegistry.h"

void Level::Register() {
    engine::TypeRegistry::RegisterStruct<Level>("Level").Field("All", &Level::All);
}
