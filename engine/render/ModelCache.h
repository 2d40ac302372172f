#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/render/ModelLoader.h"

namespace engine {

/// The models of one folder (the data folder's models/), each read once on first request
/// and shared from then on; a file that failed keeps its error, so it is not read again.
/// Nothing is read until something asks.
class ModelCache {
  public:
    explicit ModelCache(std::filesystem::path modelsFolder);

    /// The model in `fileName` ("soldier.glb"), which must be a plain file name ending in
    /// .glb or .gltf; anything else is an error value, as is a file that does not load.
    const ModelLoader::Result& Get(const std::string& fileName);

    /// Whether `fileName` names a model file as Get takes it.
    static bool IsModelFileName(const std::string& fileName);

    const std::filesystem::path& Folder() const { return folder; }

  private:
    std::filesystem::path folder;
    std::map<std::string, ModelLoader::Result, std::less<>> loaded;
};

}  // namespace engine
