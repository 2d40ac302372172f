#include "engine/anim/ClipSampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The key at or before `seconds` and how far it is towards the next (0 on the last key).
struct KeySpan {
    size_t key = 0;
    float along = 0;
};

KeySpan Find(const ModelAsset::Channel& channel, float seconds) {
    const std::vector<float>& times = channel.times;
    if (seconds <= times.front())
        return {0, 0};
    if (seconds >= times.back())
        return {times.size() - 1, 0};
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), seconds) - times.begin());
    const size_t key = next - 1;
    if (channel.interpolation == ModelAsset::Interpolation::Step)
        return {key, 0};
    return {key, (seconds - times[key]) / (times[next] - times[key])};
}

}  // namespace

double ClipSampler::ClipTime(const ModelAsset::Clip& clip, double time, bool loop) {
    const double duration = clip.Duration();
    if (duration <= 0)
        return 0;
    if (!loop)
        return std::clamp(time, 0.0, duration);
    const double wrapped = std::fmod(time, duration);
    return wrapped < 0 ? wrapped + duration : wrapped;
}

Vector3 ClipSampler::SampleVector(const ModelAsset::Channel& channel, float seconds) {
    const KeySpan span = Find(channel, seconds);
    const float* v = channel.values.data() + span.key * 3;
    const Vector3 a{v[0], v[1], v[2]};
    if (span.along <= 0)
        return a;
    return Vector3::Lerp(a, {v[3], v[4], v[5]}, span.along);
}

Quaternion ClipSampler::SampleRotation(const ModelAsset::Channel& channel, float seconds) {
    const KeySpan span = Find(channel, seconds);
    const float* v = channel.values.data() + span.key * 4;
    const Quaternion a = Quaternion{v[0], v[1], v[2], v[3]}.Normalized();
    if (span.along <= 0)
        return a;
    return Quaternion::Slerp(a, Quaternion{v[4], v[5], v[6], v[7]}.Normalized(), span.along)
        .Normalized();
}

void ClipSampler::Apply(const ModelAsset::Clip& clip, double time, bool loop,
                        std::vector<NodeTransform>& nodes) {
    const float seconds = static_cast<float>(ClipTime(clip, time, loop));
    for (const ModelAsset::Channel& channel : clip.channels) {
        const size_t components = channel.path == ModelAsset::Path::Rotation ? 4 : 3;
        if (channel.node < 0 || static_cast<size_t>(channel.node) >= nodes.size() ||
            channel.times.empty() || channel.values.size() != channel.times.size() * components)
            continue;
        NodeTransform& node = nodes[channel.node];
        switch (channel.path) {
            case ModelAsset::Path::Translation:
                node.translation = SampleVector(channel, seconds);
                break;
            case ModelAsset::Path::Rotation:
                node.rotation = SampleRotation(channel, seconds);
                break;
            case ModelAsset::Path::Scale:
                node.scale = SampleVector(channel, seconds);
                break;
        }
    }
}

}  // namespace engine
