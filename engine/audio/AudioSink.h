#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Where a sound is heard from: flat (the same in both ears at full volume, menus and music),
/// or at a world point, fading with the distance from the listener past `minDistance` and
/// silent from `maxDistance`.
struct AudioPlacement {
    bool spatial = false;
    Vector3 position;
    float minDistance = 1;
    float maxDistance = 500;
};

/// Where AudioSource sends what it plays, besides the trace: the window's mixer installs
/// one; headless runs have none. Main thread only.
class AudioSink {
  public:
    virtual ~AudioSink() = default;

    /// `source` starts `clip` from the start, in place of what it played.
    virtual void Play(Handle source, const AudioClip& clip, bool loop, float volume,
                      const AudioPlacement& at) = 0;
    /// `clip` once over whatever plays; `source` is null for a clip played at a point.
    virtual void PlayOneShot(Handle source, const AudioClip& clip, float volume,
                             const AudioPlacement& at) = 0;
    /// `source` falls silent (its one-shots included).
    virtual void Stop(Handle source) = 0;

    /// The sink every AudioSource reports to; null for none. The caller keeps it alive
    /// until it installs another.
    static void Install(AudioSink* sink);
    /// The installed sink, or null.
    static AudioSink* Installed();
};

}  // namespace engine
