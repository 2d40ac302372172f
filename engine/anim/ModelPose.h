#pragma once

#include <vector>

#include "engine/anim/ModelAnimation.h"
#include "engine/anim/NodeTransform.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class ModelAsset;

/// A model's node tree at one moment: each node's place in its parent and in the model
/// (model space: the model's origin, before the object's own transform), from which a skin's
/// joint matrices follow. Made from the bind pose or from the clips a ModelAnimation plays.
class ModelPose {
  public:
    /// The pose the file rests in.
    static ModelPose Bind(const ModelAsset& asset);
    /// `current` faded in over `previous` by `blend` (0: all previous, 1: all current). A
    /// track naming a clip the model lacks (or none) stands for the bind pose.
    static ModelPose Blended(const ModelAsset& asset, const ModelAnimation::Track& current,
                             const ModelAnimation::Track& previous, float blend);
    /// What `animation` shows now.
    static ModelPose Of(const ModelAsset& asset, const ModelAnimation& animation);

    /// Each node's place in its parent, by node index.
    const std::vector<NodeTransform>& Locals() const { return locals; }
    /// Each node's place in the model, by node index.
    const std::vector<Matrix4x4>& Nodes() const { return nodes; }
    /// Skin `skin`'s joint matrices, one per joint in the skin's order: the joint's place in
    /// the model times its inverse bind matrix, so a bound vertex times it is posed.
    std::vector<Matrix4x4> JointMatrices(const ModelAsset& asset, int skin) const;

  private:
    ModelPose(const ModelAsset& asset, std::vector<NodeTransform> locals);
    static std::vector<NodeTransform> BindLocals(const ModelAsset& asset);
    static std::vector<NodeTransform> TrackLocals(const ModelAsset& asset,
                                                  const ModelAnimation::Track& track);

    std::vector<NodeTransform> locals;
    std::vector<Matrix4x4> nodes;
};

}  // namespace engine
