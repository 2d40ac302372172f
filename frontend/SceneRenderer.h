#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "frontend/DrawBatches.h"
#include "frontend/FrustumCuller.h"
#include "frontend/GlProgram.h"
#include "frontend/ModelMeshes.h"
#include "frontend/ParticleRenderer.h"
#include "frontend/PrimitiveMesh.h"
#include "frontend/SkinnedDraw.h"
#include "frontend/TerrainMesh.h"
#include "frontend/WorldDrawList.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

class ShadowMap;
struct SunLight;
class TextureCache;

/// The 3D pass: a sky, a ground, the terrains and the world's draw list (models in place
/// of their primitives), then the particles, lit by the sun (with its shadow
/// map when shadows are on), seen from one camera, into whatever target is bound. What the
/// camera cannot see is not drawn; items alike are drawn as one instanced draw.
class SceneRenderer {
  public:
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 1500.0f;
    /// How far from the camera things get sun shadows (they fade out before it).
    static constexpr float kShadowDistance = 70.0f;
    static constexpr int kShadowMapSize = 2048;

    /// Models named by the world are read from `modelsFolder` when first drawn; without
    /// `shadows` the sun casts none (the low quality).
    SceneRenderer(TextureCache& textures, std::filesystem::path modelsFolder, bool shadows);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Render(const engine::World& world, const engine::Camera& camera, int width, int height);

  private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint buffer = 0;
        GLuint skinBuffer = 0;  // a skinned mesh's joints and weights, or 0
        GLsizei count = 0;
        FrustumCuller::Sphere bounds;  // local
    };
    /// A drawn item with where it is.
    struct Placed {
        const WorldDrawList::Item* item;
        FrustumCuller::Sphere bounds;  // world
    };

    const GpuMesh& MeshFor(const WorldDrawList::Item& item);
    /// Any triangle list with per-vertex normals (a primitive or a model's mesh), with one
    /// skin influence per vertex for a skinned mesh.
    const GpuMesh& Upload(const std::string& key,
                          const std::vector<PrimitiveMesh::Vertex>& vertices,
                          const std::vector<ModelMeshes::Influence>& influences = {});
    /// A skinned mesh's joints and weights, in a buffer beside its vertices.
    void UploadSkin(GpuMesh& mesh, const std::vector<ModelMeshes::Influence>& influences);
    /// The skinned programs' share of the frame's uniforms (the lit ones as the lit program
    /// has them); `lightViewProj` is null without sun shadows.
    void SetSkinnedUniforms(const SunLight& sun, const engine::Vector3& eye,
                            const Matrix4& viewProj, const Matrix4* lightViewProj);
    void SetFrameUniforms(const GlProgram& program, const SunLight& sun,
                          const engine::Vector3& eye) const;
    void DrawSky(const SunLight& sun, const engine::Vector3& eye, const Matrix4& cameraRotation,
                 float tanHalfFov, float aspect);
    /// Draws the casters among `placed` that can shade what `shadowed` holds into the
    /// shadow map; the caller's target is bound again afterwards.
    void DrawShadowMap(const std::vector<Placed>& placed, const Matrix4& lightViewProj,
                       const FrustumCuller& shadowed, engine::Vector3 toSun);
    /// Puts every batch's instances into `buffer`, one after another, and draws from it.
    /// The shadow pass and the view have a buffer each: refilling the one a pass still
    /// draws from would make the software renderer finish that pass first.
    void UploadInstances(const std::vector<DrawBatches::Batch>& batches, GLuint buffer);
    void DrawBatch(const DrawBatches::Batch& batch, size_t firstInstance, bool caster);
    void BindLook(const WorldDrawList::Item& item);
    /// The world's items with each model that loads in place of its primitive, and the
    /// terrains' bands.
    std::vector<WorldDrawList::Item> ItemsToDraw(const engine::World& world,
                                                 const engine::Camera& camera);
    void Release(const std::string& key);

    TextureCache& textures;
    ModelMeshes models;
    TerrainMesh terrainMesh;
    bool shadows;
    GlProgram litProgram;
    GlProgram casterProgram;
    GlProgram skyProgram;
    SkinnedDraw skinned;  // posed figures, each drawn with its own joints
    std::unique_ptr<ShadowMap> shadowMap;
    std::map<std::string, GpuMesh> meshes;
    GLuint skyVertexArray = 0;
    GLuint instanceBuffers[2] = {};
    GLuint instanceBuffer = 0;  // the one being drawn from
    std::vector<float> instances;
    ParticleRenderer particles;  // the effects pass, after the opaque world
};
