/*
 * Registers the second path follower, whose behaviour is all inherited from CharterScript.
 */
#include "game/combat/Chartertwoo.h"

#include "engine/core/TypeRegistry.h"

void Chartertwoo::Register() {
    engine::TypeRegistry::Register<Chartertwoo>("Chartertwoo").Base<CharterScript>();
}
