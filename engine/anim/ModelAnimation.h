#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// Which clips of its object's model play, and how far in: the current clip, and the one
/// it fades from. It keeps time only; the window samples the model's clips from it, so a
/// headless run reads no model and nothing of the game depends on it. Clips are named
/// as in the model file ("idle", "walk"); a clip the model lacks draws the bind pose.
class ModelAnimation : public Component {
  public:
    /// The clip playing from the start, looped; "" for the bind pose.
    std::string clip;
    /// False: the scene's clip plays once and holds its last pose (a body lying still).
    bool loop = true;
    /// Playback rate of every clip (1 = as authored).
    float speed = 1;
    /// Real time instead of game time: keeps menus moving while the game is paused.
    bool unscaledTime = false;

    /// One clip in play: its name, seconds into it, and whether it wraps at its end or
    /// holds its last pose there (the sampler knows the length).
    struct Track {
        std::string clip;
        double time = 0;
        bool loop = true;
        float rate = 1;
    };

    /// Fades to `clip` over `fadeSeconds`, from time 0, looped. Playing the clip that is
    /// already current keeps it going (its time, its fade) and only updates its rate.
    void Play(const std::string& clip, float fadeSeconds = kDefaultFade, float rate = 1);
    /// As Play, but the clip holds its last pose (a death, a hit): played even when current.
    void PlayOnce(const std::string& clip, float fadeSeconds = kDefaultFade, float rate = 1);

    const Track& Current() const { return current; }
    const Track& Previous() const { return previous; }
    /// How much of the pose is the current clip's: 0 at a fade's start, 1 once done.
    float Blend() const { return fadeLength > 0 ? float(fadeTime / fadeLength) : 1.0f; }

    void Start() override;
    void Update() override;
    static void Register();

    static constexpr float kDefaultFade = 0.2f;

  private:
    void Begin(const std::string& clip, float fadeSeconds, bool loop, float rate);

    Track current;
    Track previous;
    double fadeTime = 0;
    double fadeLength = 0;
    bool started = false;
};

}  // namespace engine
