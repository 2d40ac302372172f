/*
 * Sets up the starting material and describes the type to the registry; the sprite pointer is not
 * among the registered fields.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
    materials.emplace_back().shader = kDefaultShader;
}

void SpriteRenderer::Register() {
    TypeRegistry::Register<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("color", &SpriteRenderer::color);
}

}  // namespace engine
