#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/fx/Particle.h"
#include "engine/fx/ParticleStyle.h"

namespace engine {

class ParticleEmitter;
class World;

/// The shared particle pool and its simulation. Nothing runs unless a renderer has said
/// it wants particles (the window does); then every frame, after the GUI walks, the
/// live emitters emit and every particle moves by the frame's game-time step, so the
/// time scale and pauses hold them. Randomness comes from a stream of its own (the
/// engine's generator, seeded alike), so drawing particles never changes what the
/// game's random draws give.
class ParticleSystem {
  public:
    /// Particles alive at once across every emitter.
    static constexpr size_t kCapacity = 4096;

    static void SetWanted(bool wanted);
    static bool Wanted();
    static void Seed(uint64_t seed);
    /// The share (0..1) of the particles emitters emit: the player's effects density.
    static void SetDensity(float density);
    static float Density();

    /// One frame of `delta` game seconds for `world` (World::Step calls it when wanted).
    static void Step(World& world, float delta);

    static const std::vector<Particle>& Particles();
    static const ParticleStyle& StyleOf(const Particle& particle);
    /// Particles alive that `emitter` made.
    static size_t CountOf(const ParticleEmitter& emitter);

    /// Drops every particle and emitter record (a new world, tests).
    static void Clear();
    static void ResetForTests();

  private:
    friend class ParticleEmitter;
    static void Attach(ParticleEmitter& emitter);
    static void Detach(ParticleEmitter& emitter);
};

}  // namespace engine
