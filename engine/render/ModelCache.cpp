#include "engine/render/ModelCache.h"

#include "engine/render/Mesh.h"

namespace engine {

ModelCache::ModelCache(std::filesystem::path modelsFolder) : folder(std::move(modelsFolder)) {}

bool ModelCache::IsModelFileName(const std::string& fileName) {
    // Mesh names are plain (no folder, no leading dot), which keeps reads inside the folder.
    if (fileName.empty() || !Mesh::IsValidName(fileName))
        return false;
    return fileName.ends_with(".glb") || fileName.ends_with(".gltf");
}

const ModelLoader::Result& ModelCache::Get(const std::string& fileName) {
    if (auto it = loaded.find(fileName); it != loaded.end())
        return it->second;
    ModelLoader::Result result;
    if (IsModelFileName(fileName)) {
        result = ModelLoader::LoadFile(folder / fileName);
    } else {
        result.error = "\"" + fileName + "\" is not a model file name (name.glb or name.gltf)";
    }
    return loaded.emplace(fileName, std::move(result)).first->second;
}

}  // namespace engine
