/*
 * Gives access to the first material: GetMaterial may grow the list, FirstMaterial never does.
 */
#include "engine/render/Renderer.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

Material& Renderer::GetMaterial() {
    if (materials.empty())
        materials.emplace_back();
    // The reference points into the vector, so adding or removing materials can invalidate it.
    return materials.front();
}

const Material* Renderer::FirstMaterial() const {
    return materials.empty() ? nullptr : &materials.front();
}

void Renderer::Register() {
    TypeRegistry::Register<Renderer>("Renderer").Field("materials", &Renderer::materials);
}

}  // namespace engine
