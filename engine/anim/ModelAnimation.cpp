#include "engine/anim/ModelAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void ModelAnimation::Play(const std::string& name, float fadeSeconds, float rate) {
    if (started && current.clip == name && current.loop) {
        current.rate = rate;
        return;
    }
    Begin(name, fadeSeconds, true, rate);
}

void ModelAnimation::PlayOnce(const std::string& name, float fadeSeconds, float rate) {
    Begin(name, fadeSeconds, false, rate);
}

void ModelAnimation::Begin(const std::string& name, float fadeSeconds, bool loop, float rate) {
    // Nothing to fade from before the first clip: it shows at once.
    previous = started ? current : Track{};
    current = Track{name, 0, loop, rate};
    fadeLength = started ? std::max(0.0f, fadeSeconds) : 0;
    fadeTime = 0;
    started = true;
}

void ModelAnimation::Start() {
    // A clip played before the first frame (by a script's Awake) wins over the scene's.
    if (!started)
        Begin(clip, 0, loop, 1);
}

void ModelAnimation::Update() {
    const double step = double(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    const double advance = step * double(speed);
    current.time += advance * double(current.rate);
    if (fadeTime < fadeLength) {
        previous.time += advance * double(previous.rate);
        fadeTime = std::min(fadeLength, fadeTime + step);
    }
}

void ModelAnimation::Register() {
    TypeRegistry::Register<ModelAnimation>("ModelAnimation")
        .Field("clip", &ModelAnimation::clip)
        .Field("loop", &ModelAnimation::loop)
        .Field("speed", &ModelAnimation::speed)
        .Field("unscaledTime", &ModelAnimation::unscaledTime);
}

}  // namespace engine
