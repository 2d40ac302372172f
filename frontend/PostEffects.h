#pragma once

#include <epoxy/gl.h>

#include "frontend/GlProgram.h"

namespace engine {
class World;
}

/// The main camera's screen effects (greyscale, blur, vignette with colour split) as one
/// pass from a picture into whatever target is bound. Without an enabled effect it copies.
class PostEffects {
  public:
    /// The effect settings of the object tagged "MainCamera"; zero means off.
    struct Settings {
        float greyscale = 0;
        float blurRadius = 0;
        float vignette = 0;
        float chromaticAberration = 0;

        static Settings Of(const engine::World& world);
        bool AnyOn() const {
            return greyscale > 0 || blurRadius > 0 || vignette > 0 || chromaticAberration > 0;
        }
    };

    PostEffects();
    ~PostEffects();
    PostEffects(const PostEffects&) = delete;
    PostEffects& operator=(const PostEffects&) = delete;

    void Apply(GLuint picture, int width, int height, const Settings& settings);

  private:
    GlProgram program;
    GLuint vertexArray = 0;
    GLint pictureUniform, texelUniform, greyUniform, blurUniform, vignetteUniform,
        aberrationUniform;
};
