#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/ModelCache.h"
#include "frontend/ModelParts.h"

/// The window's GPU copies of the models the world names: each model file is read (through
/// engine::ModelCache) and uploaded the first time something draws it, then kept until the
/// window closes. A file that does not load is reported once on standard error, naming it,
/// and draws nothing, so its objects keep their primitive look. Vertex attributes: 0
/// position, 1 normal, 2 colour, 3 joints (integers), 4 weights.
class ModelMeshes {
  public:
    explicit ModelMeshes(std::filesystem::path modelsFolder);
    ~ModelMeshes();
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;

    /// Draws the model in `file` at `pose` with the bound program, setting its `model`
    /// matrix and `color` uniforms per part; false, drawing nothing, when it does not load.
    bool Draw(const std::string& file, const Matrix4& pose, GLint modelUniform, GLint colorUniform);

  private:
    struct GpuPrimitive {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    struct GpuModel {
        std::shared_ptr<const engine::ModelAsset> asset;  // null: the file did not load
        std::vector<std::vector<GpuPrimitive>> meshes;
    };

    const GpuModel& Find(const std::string& file);
    static GpuPrimitive Upload(const engine::ModelAsset& asset, int mesh, int primitive);

    engine::ModelCache cache;
    std::map<std::string, GpuModel> models;
};
