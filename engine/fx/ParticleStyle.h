#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

/// How particles are blended over what is behind them.
enum class ParticleBlend : int32_t { Alpha = 0, Additive = 1 };
/// Where new particles appear around the emitter.
enum class ParticleShape : int32_t { Point = 0, Sphere = 1 };
/// How a particle's quad is turned: towards the camera, stretched along its velocity
/// (tracers, sparks), or lying flat on the ground (scorch marks).
enum class ParticleFacing : int32_t { Billboard = 0, Stretched = 1, Ground = 2 };

/// What a particle keeps of its emitter's settings, so it can outlive the emitter.
struct ParticleStyle {
    float gravity = 0;  // m/s² downwards (negative rises)
    float drag = 0;     // velocity divided by (1 + drag × step), as physics does
    float sizeStart = 0.2f;
    float sizeEnd = 0.2f;
    Color colorStart{1, 1, 1, 1};
    Color colorMid{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleFacing facing = ParticleFacing::Billboard;
    float stretch = 0;       // a stretched quad is this many seconds of its velocity long
    float killDistance = 0;  // a particle dies after travelling this far (0: never)
    bool worldSpace = true;  // false: particles follow the emitter's position
};

}  // namespace engine
