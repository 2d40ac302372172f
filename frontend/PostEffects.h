#pragma once

#include <epoxy/gl.h>

#include "frontend/GlProgram.h"
#include "frontend/RenderTarget.h"

namespace engine {
class World;
}

/// The main camera's screen effects (greyscale, blur, vignette with colour split) as one
/// pass from a picture into whatever target is bound. Without an enabled effect it copies.
/// A blur, 25 lookups a pixel (75 with the colour split), is worked out at half the size
/// and stretched over the target: it has no detail to lose, and the software renderer
/// spends a quarter of the time on it.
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

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    /// The size the pass is worked out at for a `target` of `width` x `height`.
    static Size PassSize(const Settings& settings, int width, int height);

    PostEffects();
    ~PostEffects();
    PostEffects(const PostEffects&) = delete;
    PostEffects& operator=(const PostEffects&) = delete;

    /// Into the bound target, `width` x `height`.
    void Apply(GLuint picture, int width, int height, const Settings& settings);

  private:
    /// The pass into the bound target; `width` x `height` is the picture's size on screen,
    /// which the blur's and colour split's reach are measured in.
    void Draw(GLuint picture, int width, int height, const Settings& settings);

    GlProgram program;
    RenderTarget reduced{RenderTarget::Depth::None};
    GLuint vertexArray = 0;
    GLint pictureUniform, texelUniform, greyUniform, blurUniform, vignetteUniform,
        aberrationUniform;
};
