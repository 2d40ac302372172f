#include "frontend/ModelParts.h"

#include "engine/render/ModelAsset.h"

namespace {

void PlaceNode(const engine::ModelAsset& asset, int index, const Matrix4& parent,
               const Matrix4& pose, std::vector<ModelParts::Placement>& out) {
    const engine::ModelAsset::Node& node = asset.Nodes()[index];
    const Matrix4 world = parent * Matrix4::Pose(node.translation, node.rotation, node.scale);
    if (node.mesh >= 0) {
        const engine::ModelAsset::Mesh& mesh = asset.Meshes()[node.mesh];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const int material = mesh.primitives[p].material;
            ModelParts::Placement placement;
            placement.mesh = node.mesh;
            placement.primitive = static_cast<int>(p);
            placement.model = node.skin >= 0 ? pose : world;
            placement.color =
                material >= 0 ? asset.Materials()[material].baseColor : engine::Color{1, 1, 1, 1};
            out.push_back(placement);
        }
    }
    for (int child : node.children) PlaceNode(asset, child, world, pose, out);
}

}  // namespace

std::vector<ModelParts::Vertex> ModelParts::Vertices(const engine::ModelAsset& asset, int mesh,
                                                     int primitive) {
    const engine::ModelAsset::Primitive& source = asset.Meshes()[mesh].primitives[primitive];
    const bool skinned = !source.joints.empty();
    std::vector<Vertex> vertices(source.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.position = source.positions[i];
        v.normal = source.normals[i];
        v.color = source.colors.empty() ? engine::Color{1, 1, 1, 1} : source.colors[i];
        v.joints = skinned ? source.joints[i] : std::array<std::uint16_t, 4>{0, 0, 0, 0};
        v.weights = skinned ? source.weights[i] : std::array<float, 4>{1, 0, 0, 0};
    }
    return vertices;
}

std::vector<ModelParts::Placement> ModelParts::Place(const engine::ModelAsset& asset,
                                                     const Matrix4& pose) {
    std::vector<Placement> out;
    for (int root : asset.Roots()) PlaceNode(asset, root, pose, pose, out);
    return out;
}
