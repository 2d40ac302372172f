#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

/// Draws a sprite in the world, tinted by `color`, with its material's shader. Starts with
/// one material whose shader is kDefaultShader. The sprite is a run-time asset (made from a
/// texture); none is drawn while it is null.
class SpriteRenderer : public Renderer {
  public:
    static constexpr const char* kDefaultShader = "Sprites/Default";

    std::shared_ptr<const Sprite> sprite;
    Color color;

    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer&) = default;

    /// Registers "SpriteRenderer" (fields "color" and, from Renderer, "materials").
    static void Register();
};

}  // namespace engine
