#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "frontend/GlProgram.h"
#include "frontend/ModelMeshes.h"
#include "frontend/ParticleRenderer.h"
#include "frontend/TerrainMesh.h"
#include "frontend/WorldDrawList.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

class TextureCache;

/// The 3D pass: a sky, a ground and the world's draw list as flat-shaded primitives, seen
/// from one camera, into whatever target is bound.
class SceneRenderer {
  public:
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 1500.0f;

    /// Models named by the world are read from `modelsFolder` when first drawn.
    SceneRenderer(TextureCache& textures, std::filesystem::path modelsFolder);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Render(const engine::World& world, const engine::Camera& camera, int width, int height);

  private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint buffer = 0;
        GLsizei count = 0;
    };

    const GpuMesh& MeshFor(const WorldDrawList::Item& item);
    void DrawSky(const Matrix4& cameraRotation, float tanHalfFov, float aspect);
    void DrawItem(const WorldDrawList::Item& item);

    TextureCache& textures;
    ModelMeshes models;
    GlProgram meshProgram;
    GlProgram skyProgram;
    std::map<std::string, GpuMesh> meshes;
    TerrainMesh terrainMesh;
    GLuint skyVertexArray = 0;
    GLint modelUniform, viewProjUniform, colorUniform, useTextureUniform, textureUniform,
        uvRectUniform, spriteUniform, cameraPosUniform, groundUniform;
    GLint skyRotationUniform, skyTanUniform, skyAspectUniform;
    ParticleRenderer particles;  // the effects pass, after the opaque world
};
