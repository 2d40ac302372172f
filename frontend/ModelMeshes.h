#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ModelCache.h"
#include "frontend/ModelParts.h"
#include "frontend/PrimitiveMesh.h"
#include "frontend/WorldDrawList.h"

/// The models the world names, as the renderer's own items: each model file is read
/// (through engine::ModelCache) the first time something draws it, and each of its
/// primitives becomes a triangle list handed to the renderer once, under a mesh key of its
/// own, so model parts are lit, shadowed, culled and batched like any primitive. A file
/// that does not load is reported once on standard error, naming it, and its objects keep
/// their primitive look.
class ModelMeshes {
  public:
    /// Hands a new mesh (a triangle list with face or vertex normals) to the renderer.
    using Upload =
        std::function<void(const std::string& key, const std::vector<PrimitiveMesh::Vertex>&)>;

    explicit ModelMeshes(std::filesystem::path modelsFolder);

    /// Appends to `parts` one item per primitive of `item`'s model, placed at its pose and
    /// coloured by its material; false, appending nothing, when the model does not load.
    bool AddParts(const WorldDrawList::Item& item, std::vector<WorldDrawList::Item>& parts,
                  const Upload& upload);

    /// The mesh key of a model's primitive; such keys start with kKeyPrefix.
    static std::string PartKey(const std::string& file, int mesh, int primitive);
    static constexpr const char* kKeyPrefix = "#model:";

  private:
    engine::ModelCache cache;
    std::set<std::string> reported;  // files that did not load, told once
    std::set<std::string> uploaded;  // part keys the renderer already holds
};
