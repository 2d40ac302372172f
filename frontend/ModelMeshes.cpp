#include "frontend/ModelMeshes.h"

#include <iostream>

namespace {

// The model's indexed vertices as the flat triangle list the world's meshes are.
std::vector<PrimitiveMesh::Vertex> Triangles(const engine::ModelAsset& asset, int mesh,
                                             int primitive) {
    const std::vector<ModelParts::Vertex> vertices = ModelParts::Vertices(asset, mesh, primitive);
    const std::vector<std::uint32_t>& indices = asset.Meshes()[mesh].primitives[primitive].indices;
    std::vector<PrimitiveMesh::Vertex> triangles;
    triangles.reserve(indices.size());
    for (std::uint32_t index : indices) {
        if (index < vertices.size())
            triangles.push_back({vertices[index].position, vertices[index].normal});
    }
    return triangles;
}

}  // namespace

ModelMeshes::ModelMeshes(std::filesystem::path modelsFolder) : cache(std::move(modelsFolder)) {}

std::string ModelMeshes::PartKey(const std::string& file, int mesh, int primitive) {
    return kKeyPrefix + file + ":" + std::to_string(mesh) + ":" + std::to_string(primitive);
}

bool ModelMeshes::AddParts(const WorldDrawList::Item& item, std::vector<WorldDrawList::Item>& parts,
                           const Upload& upload) {
    const engine::ModelLoader::Result& loaded = cache.Get(item.modelFile);
    if (!loaded.Ok()) {
        if (reported.insert(item.modelFile).second)
            std::cerr << "canyon: model " << item.modelFile << " not drawn: " << loaded.error
                      << '\n';
        return false;
    }
    const engine::ModelAsset& asset = *loaded.model;
    for (const ModelParts::Placement& placement : ModelParts::Place(asset, item.model)) {
        WorldDrawList::Item part = item;
        part.mesh = PartKey(item.modelFile, placement.mesh, placement.primitive);
        part.model = placement.model;
        part.color = placement.color;
        if (uploaded.insert(part.mesh).second)
            upload(part.mesh, Triangles(asset, placement.mesh, placement.primitive));
        parts.push_back(std::move(part));
    }
    return true;
}
