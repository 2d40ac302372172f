#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSink;
}

/// The sounds of what moves in the world, played where it is: a footstepSound every `stepLength`
/// metres a living character walks, the rotor of every drawn model named in `rotorModels`,
/// and the engine of every one named in `engineModels` while it drives. Only the nearest
/// `maxLoops` rotors and engines within their distance play. Like particles, these are the
/// window's: they go straight to the installed sink, untraced, and without one (headless)
/// nothing happens at all.
class WorldSounds : public engine::Behaviour {
  public:
    engine::AudioClip footstepSound;
    engine::AudioClip rotorSound;
    engine::AudioClip engineSound;
    std::vector<std::string> rotorModels;
    std::vector<std::string> engineModels;
    float stepLength = 0.8f;
    float footstepVolume = 0.5f;
    float loopVolume = 0.7f;
    float footstepDistance = 35;
    float rotorDistance = 250;
    float engineDistance = 120;
    /// Faster than this (metres a second) a vehicle's engine runs.
    float drivingSpeed = 0.5f;
    int32_t maxLoops = 4;

    /// Whether the sound of a loop at `distance` from the listener can be heard.
    static bool Audible(float distance, float maxDistance) { return distance < maxDistance; }

    void Update() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    static void Register();

  private:
    struct Walker {
        engine::Vector3 last;
        float walked = 0;
    };
    struct Loop {
        engine::Handle source;
        const engine::AudioClip* clip;
        engine::Vector3 position;
        float distance;
        float maxDistance;
    };

    void PlayFootsteps(engine::AudioSink& sink, float dt);
    std::vector<Loop> WantedLoops(float dt);
    void PlayLoops(engine::AudioSink& sink, const std::vector<Loop>& wanted);
    void StopAll();
    engine::Vector3 Listener() const;

    std::map<uint64_t, Walker> walkers;
    std::map<uint64_t, engine::Vector3> lastPositions;
    std::map<uint64_t, engine::Handle> playing;  // loops started, by their source's key
};
