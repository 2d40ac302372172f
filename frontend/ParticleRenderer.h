#pragma once

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "frontend/GlProgram.h"

class Matrix4;
class TextureCache;

/// The particle pass, drawn after the opaque world: every live particle of the engine's
/// pool as a quad (facing the camera, stretched along its velocity, or flat on the
/// ground) with the soft round sprite, instanced, one draw per blend mode: the alpha
/// ones sorted back to front first, then the additive ones. Depth is tested, not written.
class ParticleRenderer {
  public:
    explicit ParticleRenderer(TextureCache& textures);
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    void Draw(const Matrix4& viewProj, engine::Vector3 eye, engine::Quaternion eyeRotation);

  private:
    struct Instance {
        float position[3];
        float axis[3];  // a stretched quad's length and direction, world space
        float size;
        float facing;
        float color[4];
    };

    /// Fills the buffer and leaves it bound for the draws.
    void Upload(const std::vector<Instance>& instances);
    /// Draws `count` uploaded instances from `first` on.
    void DrawRange(size_t first, size_t count);

    TextureCache& textures;
    GlProgram program;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    GLint viewProjUniform, rightUniform, upUniform, eyeUniform, pictureUniform;
    std::vector<Instance> alpha;
    std::vector<Instance> additive;
};
