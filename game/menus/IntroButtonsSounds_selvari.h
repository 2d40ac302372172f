#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TimedSequence.h"

/// Plays three clips in a fixed, timed order when its screen starts, through the audio source
/// on its own object: clip1 four times, clip2 once, then clip3 looping until the scene ends.
class IntroButtonsSounds_selvari : public engine::Behaviour {
  public:
    engine::AudioClip clip1;
    engine::AudioClip clip2;
    engine::AudioClip clip3;
    /// Seconds: before the first clip1, between the clip1 plays, after the last clip1, after
    /// clip2. timee5 is kept for the scenes; nothing reads it.
    float timee1 = 0;
    float timee2 = 0;
    float timee3 = 0;
    float timee4 = 0;
    float timee5 = 0;

    void Start() override;

    engine::TimedSequence delay1();

    static void Register();

  private:
    /// Restarts the own source, first with `clip` when given; without a source the step is
    /// left undone.
    void Play(const engine::AudioClip* clip = nullptr, bool loop = false);
};
