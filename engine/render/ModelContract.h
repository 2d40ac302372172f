#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// What the game relies on in its models, as data/models/models.json lists it:
///
///     {"models": [{"name": "soldier", "file": "soldier.glb", "max_triangles": 3000,
///                  "nodes": ["Hand_R"], "joints": ["Spine"], "clips": ["Walk"],
///                  "materials": ["Uniform", "Skin"]}]}
///
/// `name`, `file` and `max_triangles` are required, the four lists may be left out, and an
/// entry may carry a "description". Every listed file must load, hold each named node, joint
/// (a node some skin uses), clip and material, and stay within its triangle budget; every
/// model file of the folder must be listed, once.
class ModelContract {
  public:
    static constexpr const char* kListFile = "models.json";

    /// The problems of the models in `modelsFolder`, one line each ("soldier.glb: no clip
    /// \"Walk\""); empty when every promise holds. `checked` gets the number of models read.
    static std::vector<std::string> Check(const std::filesystem::path& modelsFolder,
                                          int* checked = nullptr);
};

}  // namespace engine
