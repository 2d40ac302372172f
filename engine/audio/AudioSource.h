#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSink.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Plays clips. Every play is recorded in the trace (kind "audio": call play,
/// stop, one_shot or one_shot_at; clip; object).
class AudioSource : public Component {
  public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    /// 0 plays flat (menus, music), 1 at the source's place in the world (see AudioPlacement).
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    /// The distances a clip played at a point is heard over: a shot or a blast carries.
    static constexpr float kPointMinDistance = 10;
    static constexpr float kPointMaxDistance = 300;

    AudioSource() = default;
    /// A copy (spawn) takes the settings, not the playing state.
    AudioSource(const AudioSource& other);

    /// Plays `clip` from the start.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    /// Plays `oneShot` once over whatever plays.
    void PlayOneShot(const AudioClip& oneShot);
    /// Plays `clip` once at a world point, on no source.
    static void PlayClipAtPoint(const AudioClip& clip, Vector3 point);
    /// Where this source is heard from now.
    AudioPlacement Placement() const;

    void OnEnabled() override;
    /// A disabled source falls silent (no trace entry: nothing was asked).
    void OnDisabled() override;
    static void Register();

  private:
    bool playing = false;
};

}  // namespace engine
