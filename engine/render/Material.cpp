/*
 * Registers the material's data fields; "mainTexture" binds to the name string, and the run-time
 * texture pointer stays unregistered.
 */
#include "engine/render/Material.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void Material::Register() {
    TypeRegistry::RegisterStruct<Material>("Material")
        .Field("mainTexture", &Material::mainTextureName)
        .Field("shader", &Material::shader)
        .Field("color", &Material::color);
}

}  // namespace engine
