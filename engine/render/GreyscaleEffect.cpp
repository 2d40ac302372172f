/*
 * Registers the greyscale component by name, with amount as its one registered field.
 */
#include "engine/render/GreyscaleEffect.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void GreyscaleEffect::Register() {
    TypeRegistry::Register<GreyscaleEffect>("GreyscaleEffect")
        .Field("amount", &GreyscaleEffect::amount);
}

}  // namespace engine
