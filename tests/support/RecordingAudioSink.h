#pragma once

// A sound sink that keeps what it was asked to play, for the tests of what reaches the window.

#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"

namespace engine::test {

/// Records every call; `Count` counts those of one kind ("play", "loop", "one_shot", "stop").
class RecordingAudioSink : public AudioSink {
  public:
    struct Call {
        std::string what;
        std::string clip;
        AudioPlacement at;
    };
    void Play(Handle, const AudioClip& clip, bool loop, float, const AudioPlacement& at) override {
        calls.push_back({loop ? "loop" : "play", clip.name, at});
    }
    void PlayOneShot(Handle, const AudioClip& clip, float, const AudioPlacement& at) override {
        calls.push_back({"one_shot", clip.name, at});
    }
    void Stop(Handle) override { calls.push_back({"stop", "", {}}); }
    int Count(const std::string& what, const std::string& clip = "") const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what && (clip.empty() || c.clip == clip);
        return n;
    }
    std::vector<Call> calls;
};

}  // namespace engine::test
