#include "engine/anim/ModelPose.h"

#include <algorithm>

#include "engine/anim/ClipSampler.h"
#include "engine/render/ModelAsset.h"

namespace engine {

namespace {

// Parents before children: the loader refuses loops, so walking each node's chain ends.
void PlaceInModel(const ModelAsset& asset, const std::vector<NodeTransform>& locals, int index,
                  std::vector<Matrix4x4>& nodes, std::vector<char>& done) {
    if (done[index])
        return;
    const NodeTransform& local = locals[index];
    const Matrix4x4 own = Matrix4x4::TRS(local.translation, local.rotation, local.scale);
    const int parent = asset.Nodes()[index].parent;
    if (parent >= 0) {
        PlaceInModel(asset, locals, parent, nodes, done);
        nodes[index] = nodes[parent] * own;
    } else {
        nodes[index] = own;
    }
    done[index] = 1;
}

}  // namespace

ModelPose::ModelPose(const ModelAsset& asset, std::vector<NodeTransform> poseLocals)
    : locals(std::move(poseLocals)), nodes(locals.size()) {
    std::vector<char> done(locals.size(), 0);
    for (size_t i = 0; i < locals.size(); ++i)
        PlaceInModel(asset, locals, static_cast<int>(i), nodes, done);
}

std::vector<NodeTransform> ModelPose::BindLocals(const ModelAsset& asset) {
    std::vector<NodeTransform> out;
    out.reserve(asset.Nodes().size());
    for (const ModelAsset::Node& node : asset.Nodes())
        out.push_back({node.translation, node.rotation, node.scale});
    return out;
}

std::vector<NodeTransform> ModelPose::TrackLocals(const ModelAsset& asset,
                                                  const ModelAnimation::Track& track) {
    std::vector<NodeTransform> out = BindLocals(asset);
    if (const ModelAsset::Clip* clip = track.clip.empty() ? nullptr : asset.FindClip(track.clip))
        ClipSampler::Apply(*clip, track.time, track.loop, out);
    return out;
}

ModelPose ModelPose::Bind(const ModelAsset& asset) {
    return ModelPose(asset, BindLocals(asset));
}

ModelPose ModelPose::Blended(const ModelAsset& asset, const ModelAnimation::Track& current,
                             const ModelAnimation::Track& previous, float blend) {
    std::vector<NodeTransform> now = TrackLocals(asset, current);
    if (blend < 1) {
        const std::vector<NodeTransform> before = TrackLocals(asset, previous);
        const float t = std::clamp(blend, 0.0f, 1.0f);
        for (size_t i = 0; i < now.size(); ++i) now[i] = NodeTransform::Lerp(before[i], now[i], t);
    }
    return ModelPose(asset, std::move(now));
}

ModelPose ModelPose::Of(const ModelAsset& asset, const ModelAnimation& animation) {
    return Blended(asset, animation.Current(), animation.Previous(), animation.Blend());
}

std::vector<Matrix4x4> ModelPose::JointMatrices(const ModelAsset& asset, int skin) const {
    const ModelAsset::Skin& source = asset.Skins()[skin];
    std::vector<Matrix4x4> out;
    out.reserve(source.joints.size());
    for (size_t j = 0; j < source.joints.size(); ++j)
        out.push_back(nodes[source.joints[j]] *
                      Matrix4x4::FromColumns(source.inverseBindMatrices[j]));
    return out;
}

}  // namespace engine
