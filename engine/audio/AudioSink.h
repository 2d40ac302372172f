#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"

namespace engine {

/// Where AudioSource sends what it plays, besides the trace: the window's mixer installs
/// one; headless runs have none. Main thread only.
class AudioSink {
  public:
    virtual ~AudioSink() = default;

    /// `source` starts `clip` from the start, in place of what it played.
    virtual void Play(Handle source, const AudioClip& clip, bool loop, float volume) = 0;
    /// `clip` once over whatever plays; `source` is null for a clip played at a point.
    virtual void PlayOneShot(Handle source, const AudioClip& clip, float volume) = 0;
    /// `source` falls silent (its one-shots included).
    virtual void Stop(Handle source) = 0;

    /// The sink every AudioSource reports to; null for none. The caller keeps it alive
    /// until it installs another.
    static void Install(AudioSink* sink);
    /// The installed sink, or null.
    static AudioSink* Installed();
};

}  // namespace engine
