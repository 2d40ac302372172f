#include "frontend/SkinnedDraw.h"

#include <algorithm>

#include "frontend/WorldShaderFamily.h"

SkinnedDraw::Variant::Variant(const GlProgram::Switches& switches)
    : program(WorldShaderFamily::Source(), switches), joints(program.Uniform("joints")) {}

SkinnedDraw::SkinnedDraw(bool shadows)
    : lit(GlProgram::Switches{WorldShaderFamily::Skinned(
          shadows ? std::vector<std::string>{"SHADOWS"} : std::vector<std::string>{})}),
      caster(GlProgram::Switches{WorldShaderFamily::Skinned({"SHADOW_CASTER"})}) {
    // A model's part: untextured, lit, not the ground. Nothing else draws with it, so these
    // are set once.
    lit.program.Use();
    glUniform1i(lit.program.Uniform("useTexture"), 0);
    glUniform1i(lit.program.Uniform("sprite"), 0);
    glUniform1i(lit.program.Uniform("unlit"), 0);
    glUniform1i(lit.program.Uniform("ground"), 0);
    glUniform1i(lit.program.Uniform("picture"), 0);
    glUseProgram(0);
}

void SkinnedDraw::Draw(const std::shared_ptr<const std::vector<float>>& palette, GLsizei count,
                       bool asCaster) {
    Variant& variant = asCaster ? caster : lit;
    variant.program.Use();  // the same program again costs next to nothing
    // A figure's primitives follow one another and share its palette: sent once.
    if (variant.uploaded != palette) {
        const GLsizei matrices = static_cast<GLsizei>(
            std::min<size_t>(palette->size() / 16, WorldShaderFamily::kMaxJoints));
        glUniformMatrix4fv(variant.joints, matrices, GL_FALSE, palette->data());
        variant.uploaded = palette;
    }
    glDrawArraysInstanced(GL_TRIANGLES, 0, count, 1);
}
