#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ModelPose.h"
#include "engine/render/ModelCache.h"
#include "frontend/ModelParts.h"
#include "frontend/PrimitiveMesh.h"
#include "frontend/WorldDrawList.h"

namespace engine {
class SceneObject;
}  // namespace engine

/// The models the world names, as the renderer's own items: each model file is read
/// (through engine::ModelCache) the first time something draws it, and each of its
/// primitives becomes a triangle list handed to the renderer once, under a mesh key of its
/// own, so model parts are lit, shadowed, culled and batched like any primitive. An object
/// with a ModelAnimation is drawn in the pose its clips give (skinned meshes bent by their
/// joint matrices, other nodes moved); a JointAttachment draws the model in the holder's
/// joint; the MeshFilter's material swaps and parts are applied. A file that does not load,
/// or a name it lacks, is reported once on standard error, naming it; an object whose model
/// does not load keeps its primitive look.
class ModelMeshes {
  public:
    /// The joints a skinned vertex follows and their weights, as the GPU reads them.
    struct Influence {
        float joints[4];
        float weights[4];
    };
    /// Hands a new mesh (a triangle list with face or vertex normals; for a skinned mesh one
    /// influence per vertex, else none) to the renderer.
    using Upload =
        std::function<void(const std::string& key, const std::vector<PrimitiveMesh::Vertex>&,
                           const std::vector<Influence>&)>;

    explicit ModelMeshes(std::filesystem::path modelsFolder);

    /// Forgets the poses worked out for the last frame.
    void NewFrame();
    /// Appends to `parts` one item per primitive of `item`'s model, placed at its pose and
    /// coloured by its material; false, appending nothing, when the model does not load.
    bool AddParts(const WorldDrawList::Item& item, std::vector<WorldDrawList::Item>& parts,
                  const Upload& upload);

    /// The mesh key of a model's primitive; such keys start with kKeyPrefix.
    static std::string PartKey(const std::string& file, int mesh, int primitive);
    static constexpr const char* kKeyPrefix = "#model:";

  private:
    /// An object's model this frame: its pose and, when animated, its skins' joint matrices.
    struct Posed {
        const engine::ModelAsset* asset = nullptr;
        const engine::ModelPose* pose = nullptr;  // the file's bind pose, or `animatedPose`
        std::optional<engine::ModelPose> animatedPose;
        bool animated = false;
        std::map<int, std::shared_ptr<const std::vector<float>>> palettes;  // by skin
    };

    const engine::ModelAsset* Asset(const std::string& file);
    Posed& PoseOf(const engine::SceneObject* object, const engine::ModelAsset& asset);
    /// Where the model's origin goes: the object's pose, or the holder's joint for an
    /// attached model.
    Matrix4 Root(const WorldDrawList::Item& item, const Posed& posed);
    const ModelParts::Look& LookOf(const WorldDrawList::Item& item,
                                   const engine::ModelAsset& asset);
    std::shared_ptr<const std::vector<float>> Palette(Posed& posed, int skin);
    /// Tells a problem with `file` on standard error, the first time only; `drawn` says
    /// whether the rest of the model is drawn all the same.
    void Report(const std::string& file, const std::string& problem, bool drawn = true);

    engine::ModelCache cache;
    std::set<std::string> reported;                      // problems told once, as their lines
    std::set<std::string> uploaded;                      // part keys the renderer already holds
    std::map<std::string, engine::ModelPose> bindPoses;  // by file
    std::map<std::string, ModelParts::Look> looks;       // by file, swaps and parts
    std::map<const engine::SceneObject*, Posed> posedThisFrame;
};
