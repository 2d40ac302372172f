#include "engine/render/ModelAsset.h"

#include <algorithm>

namespace engine {

float ModelAsset::Clip::Duration() const {
    float end = 0;
    for (const Channel& channel : channels) {
        if (!channel.times.empty())
            end = std::max(end, channel.times.back());
    }
    return end;
}

ModelAsset::ModelAsset(std::string fileName, Contents contents)
    : fileName(std::move(fileName)), contents(std::move(contents)) {}

int ModelAsset::FindNode(std::string_view name) const {
    for (size_t i = 0; i < contents.nodes.size(); ++i) {
        if (contents.nodes[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const ModelAsset::Clip* ModelAsset::FindClip(std::string_view name) const {
    for (const Clip& clip : contents.clips) {
        if (clip.name == name)
            return &clip;
    }
    return nullptr;
}

int ModelAsset::FindMaterial(std::string_view name) const {
    for (size_t i = 0; i < contents.materials.size(); ++i) {
        if (contents.materials[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool ModelAsset::IsJoint(std::string_view name) const {
    for (const Skin& skin : contents.skins) {
        for (int joint : skin.joints) {
            if (contents.nodes[joint].name == name)
                return true;
        }
    }
    return false;
}

std::size_t ModelAsset::TriangleCount() const {
    std::size_t triangles = 0;
    for (const Node& node : contents.nodes) {
        if (node.mesh < 0)
            continue;
        for (const Primitive& primitive : contents.meshes[node.mesh].primitives)
            triangles += primitive.indices.size() / 3;
    }
    return triangles;
}

}  // namespace engine
