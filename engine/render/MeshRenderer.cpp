/*
 * Registers the mesh renderer on top of Renderer, whose registration supplies the materials field.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer() {
    materials.emplace_back();
}

void MeshRenderer::Register() {
    TypeRegistry::Register<MeshRenderer>("MeshRenderer").Base<Renderer>();
}

}  // namespace engine
