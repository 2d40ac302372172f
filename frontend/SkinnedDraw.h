#pragma once

#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "frontend/GlProgram.h"

/// The draws of posed skinned meshes: the skinned variants of the world's lit and shadow
/// caster programs, their uniform locations looked up once, and one draw per mesh with its
/// own joint palette (each posed figure is unlike any other, so none is instanced).
class SkinnedDraw {
  public:
    /// With `shadows` the lit variant reads the sun's shadow map.
    explicit SkinnedDraw(bool shadows);

    const GlProgram& Lit() const { return lit.program; }
    const GlProgram& Caster() const { return caster.program; }

    /// Draws the bound vertex array's `count` vertices once, bent by `palette` (16 floats a
    /// joint), in the caster or lit variant, which stays in use: posed figures are drawn one
    /// after another, so the program changes once for all of them.
    void Draw(const std::shared_ptr<const std::vector<float>>& palette, GLsizei count,
              bool asCaster);

  private:
    struct Variant {
        explicit Variant(const GlProgram::Switches& switches);
        GlProgram program;
        GLint joints;
        // Held, so a new palette never has the address of the one already uploaded.
        std::shared_ptr<const std::vector<float>> uploaded;
    };

    Variant lit;
    Variant caster;
};
