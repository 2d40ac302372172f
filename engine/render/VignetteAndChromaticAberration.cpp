/*
 * Registers the effect's two settings by name with the type registry; no drawing happens here, the
 * values are only described.
 */
#include "engine/render/VignetteAndChromaticAberration.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void VignetteAndChromaticAberration::Register() {
    TypeRegistry::Register<VignetteAndChromaticAberration>("VignetteAndChromaticAberration")
        .Field("intensity", &VignetteAndChromaticAberration::intensity)
        .Field("chromaticAberration", &VignetteAndChromaticAberration::chromaticAberration);
}

}  // namespace engine
