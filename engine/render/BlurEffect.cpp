/*
 * Registers the blur component by name, with radius as its one field.
 */
#include "engine/render/BlurEffect.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void BlurEffect::Register() {
    TypeRegistry::Register<BlurEffect>("BlurEffect").Field("radius", &BlurEffect::radius);
}

}  // namespace engine
