#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/fx/ParticleStyle.h"

namespace engine {

/// Emits particles into the engine's shared pool, from scene data: a burst when it
/// starts playing and/or a steady rate, for `duration` seconds (or over and over when
/// `loop`), each particle with a random lifetime, speed within a cone around the
/// object's up axis, gravity, drag, size and colour over its life. Simulated on game
/// time only while the window wants particles (ParticleSystem::Wanted), so headless
/// runs do nothing here. World-space particles outlive their emitter.
class ParticleEmitter : public Component {
  public:
    bool playOnEnable = true;
    bool loop = false;
    float duration = 0;  // seconds the rate emits for (a burst needs none)
    int32_t burstCount = 0;
    float rate = 0;  // particles per second while playing
    int32_t maxParticles = 32;
    float lifetimeMin = 1;
    float lifetimeMax = 1;
    float speedMin = 0;
    float speedMax = 0;
    float coneAngle = 0;  // degrees off the object's up axis (180: every way)
    ParticleShape shape = ParticleShape::Point;
    float radius = 0;  // Sphere: particles start within it
    /// Above 0: emit on the first solid surface found straight below within this
    /// distance, and not at all when there is none (rotor dust, scorch marks).
    float groundRange = 0;
    ParticleStyle style;

    ParticleEmitter() = default;
    /// A copy (a spawned effect) starts idle, with nothing in the pool.
    ParticleEmitter(const ParticleEmitter& other);

    /// Starts emitting again from the beginning (the burst, then the rate).
    void Play();
    /// Stops emitting; particles already out live on.
    void Stop();
    bool IsPlaying() const { return playing; }
    /// How long a one-shot play shows anything: its duration and its longest lifetime.
    float Lifespan() const;
    /// Moves the emission clock on by `delta` game seconds and returns how many
    /// particles are due: the burst first, then the rate over its duration.
    int32_t Advance(float delta);

    void OnEnabled() override;
    void OnDisabled() override;

    /// Registers "ParticleEmitter" and its enumerations.
    static void Register();

  private:
    friend class ParticleSystem;

    bool playing = false;
    bool burstPending = false;
    float elapsed = 0;
    float carry = 0;  // fractional particles owed by the rate
    int32_t slot = -1;
};

}  // namespace engine
