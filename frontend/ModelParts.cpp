#include "frontend/ModelParts.h"

#include "engine/anim/ModelPose.h"
#include "engine/render/ModelAsset.h"
#include "frontend/SunLight.h"

namespace {

// glTF materials are linear; drawn colours are sRGB like every other scene colour (the
// lit passes turn them linear again).
engine::Color AsDrawn(const engine::Color& linear) {
    return {SunLight::ToSrgb(linear.r), SunLight::ToSrgb(linear.g), SunLight::ToSrgb(linear.b),
            linear.a};
}

constexpr engine::Color kWhite{1, 1, 1, 1};

void AddMeshOf(const engine::ModelAsset& asset, int index, const Matrix4& world,
               const Matrix4& pose, const std::vector<engine::Color>* colours,
               std::vector<ModelParts::Placement>& out) {
    const engine::ModelAsset::Node& node = asset.Nodes()[index];
    if (node.mesh < 0)
        return;
    const engine::ModelAsset::Mesh& mesh = asset.Meshes()[node.mesh];
    for (size_t p = 0; p < mesh.primitives.size(); ++p) {
        const int material = mesh.primitives[p].material;
        ModelParts::Placement placement;
        placement.mesh = node.mesh;
        placement.primitive = static_cast<int>(p);
        placement.model = node.skin >= 0 ? pose : world;
        placement.skin = node.skin;
        placement.color = material < 0 ? kWhite
                          : colours    ? AsDrawn((*colours)[material])
                                       : AsDrawn(asset.Materials()[material].baseColor);
        out.push_back(placement);
    }
}

void PlaceNode(const engine::ModelAsset& asset, int index, const Matrix4& parent,
               const Matrix4& pose, std::vector<ModelParts::Placement>& out) {
    const engine::ModelAsset::Node& node = asset.Nodes()[index];
    const Matrix4 world = parent * Matrix4::Pose(node.translation, node.rotation, node.scale);
    AddMeshOf(asset, index, world, pose, nullptr, out);
    for (int child : node.children) PlaceNode(asset, child, world, pose, out);
}

// Tree order: a node's mesh, then its children's.
void PlacePosed(const engine::ModelAsset& asset, int index, const Matrix4& pose,
                const engine::ModelPose& nodePose, const std::vector<engine::Color>& colours,
                std::vector<ModelParts::Placement>& out) {
    AddMeshOf(asset, index, pose * Matrix4(nodePose.Nodes()[index]), pose, &colours, out);
    for (int child : asset.Nodes()[index].children)
        PlacePosed(asset, child, pose, nodePose, colours, out);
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
        v.color = source.colors.empty() ? kWhite : source.colors[i];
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

std::vector<ModelParts::Placement> ModelParts::Place(const engine::ModelAsset& asset,
                                                     const Matrix4& pose,
                                                     const engine::ModelPose& nodePose,
                                                     const Look& look) {
    std::vector<Placement> out;
    if (look.parts.empty()) {
        for (int root : asset.Roots())
            PlacePosed(asset, root, pose, nodePose, look.materialColours, out);
        return out;
    }
    for (int node : look.parts)
        AddMeshOf(asset, node, pose * Matrix4(nodePose.Nodes()[node]), pose, &look.materialColours,
                  out);
    return out;
}

ModelParts::Look ModelParts::LookOf(const engine::ModelAsset& asset,
                                    const std::vector<std::string>& swaps,
                                    const std::vector<std::string>& parts,
                                    std::vector<std::string>& problems) {
    Look look;
    for (const engine::ModelAsset::Material& material : asset.Materials())
        look.materialColours.push_back(material.baseColor);
    for (const std::string& swap : swaps) {
        const size_t equals = swap.find('=');
        const int from =
            equals == std::string::npos ? -1 : asset.FindMaterial(swap.substr(0, equals));
        const int to =
            equals == std::string::npos ? -1 : asset.FindMaterial(swap.substr(equals + 1));
        if (equals == std::string::npos) {
            problems.push_back("material swap \"" + swap + "\" is not Name=Other");
        } else if (from < 0 || to < 0) {
            problems.push_back("material swap \"" + swap + "\": no material \"" +
                               (from < 0 ? swap.substr(0, equals) : swap.substr(equals + 1)) +
                               "\"");
        } else {
            look.materialColours[from] = asset.Materials()[to].baseColor;
        }
    }
    for (const std::string& name : parts) {
        const int node = asset.FindNode(name);
        if (node < 0)
            problems.push_back("part \"" + name + "\": no such node");
        else
            look.parts.push_back(node);
    }
    return look;
}
