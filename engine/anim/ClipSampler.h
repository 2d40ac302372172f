#pragma once

#include <vector>

#include "engine/anim/NodeTransform.h"
#include "engine/render/ModelAsset.h"

namespace engine {

/// Reads a model's clip at a moment: each channel's keys interpolated (linear or step,
/// rotations on the shorter way), before the first key its first value, after the last its
/// last.
class ClipSampler {
  public:
    /// Seconds into `clip` that `time` stands for: wrapped at its duration when it loops,
    /// held at its end (and start) when it does not.
    static double ClipTime(const ModelAsset::Clip& clip, double time, bool loop);
    /// Writes the clip's keyed properties at `time` (see ClipTime) over `nodes`, one per node
    /// of the model; what the clip does not key keeps its value.
    static void Apply(const ModelAsset::Clip& clip, double time, bool loop,
                      std::vector<NodeTransform>& nodes);
    /// A translation or scale channel at `seconds`.
    static Vector3 SampleVector(const ModelAsset::Channel& channel, float seconds);
    /// A rotation channel at `seconds`.
    static Quaternion SampleRotation(const ModelAsset::Channel& channel, float seconds);
};

}  // namespace engine
