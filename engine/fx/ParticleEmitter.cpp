#include "engine/fx/ParticleEmitter.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Component(other),
      playOnEnable(other.playOnEnable),
      loop(other.loop),
      duration(other.duration),
      burstCount(other.burstCount),
      rate(other.rate),
      maxParticles(other.maxParticles),
      lifetimeMin(other.lifetimeMin),
      lifetimeMax(other.lifetimeMax),
      speedMin(other.speedMin),
      speedMax(other.speedMax),
      coneAngle(other.coneAngle),
      shape(other.shape),
      radius(other.radius),
      groundRange(other.groundRange),
      style(other.style) {}

void ParticleEmitter::Play() {
    playing = true;
    burstPending = true;
    elapsed = 0;
    carry = 0;
}

void ParticleEmitter::Stop() {
    playing = false;
    burstPending = false;
}

int32_t ParticleEmitter::Advance(float delta) {
    if (!playing)
        return 0;
    int32_t count = 0;
    if (burstPending) {
        count += std::max(burstCount, 0);
        burstPending = false;
    }
    if (rate > 0) {
        const float before = elapsed;
        const float until = loop ? before + delta : std::min(before + delta, duration);
        carry += rate * std::max(until - before, 0.0f);
        // A hair of slack: 50/s over 0.02 s steps is one per step, not 0.99999.
        const auto whole = static_cast<int32_t>(carry + 1e-4f);
        count += whole;
        carry -= static_cast<float>(whole);
    }
    elapsed += delta;
    if (!loop && elapsed >= duration)
        playing = false;
    else if (loop && duration > 0 && elapsed >= duration) {
        elapsed -= duration;
        burstPending = true;
    }
    return count;
}

float ParticleEmitter::Lifespan() const {
    return std::max(duration, 0.0f) + std::max(lifetimeMin, lifetimeMax);
}

void ParticleEmitter::OnEnabled() {
    if (!ParticleSystem::Wanted())
        return;  // headless: nothing to simulate, nothing to remember
    ParticleSystem::Attach(*this);
    if (playOnEnable)
        Play();
}

void ParticleEmitter::OnDisabled() {
    Stop();
    ParticleSystem::Detach(*this);
}

void ParticleEmitter::Register() {
    TypeRegistry::RegisterEnum<ParticleBlend>("ParticleBlend", {{"Alpha", 0}, {"Additive", 1}});
    TypeRegistry::RegisterEnum<ParticleShape>("ParticleShape", {{"Point", 0}, {"Sphere", 1}});
    TypeRegistry::RegisterEnum<ParticleFacing>("ParticleFacing",
                                               {{"Billboard", 0}, {"Stretched", 1}, {"Ground", 2}});
    TypeRegistry::RegisterStruct<ParticleStyle>("ParticleStyle")
        .Field("gravity", &ParticleStyle::gravity)
        .Field("drag", &ParticleStyle::drag)
        .Field("sizeStart", &ParticleStyle::sizeStart)
        .Field("sizeEnd", &ParticleStyle::sizeEnd)
        .Field("colorStart", &ParticleStyle::colorStart)
        .Field("colorMid", &ParticleStyle::colorMid)
        .Field("colorEnd", &ParticleStyle::colorEnd)
        .Field("blend", &ParticleStyle::blend)
        .Field("facing", &ParticleStyle::facing)
        .Field("stretch", &ParticleStyle::stretch)
        .Field("killDistance", &ParticleStyle::killDistance)
        .Field("worldSpace", &ParticleStyle::worldSpace);
    using E = ParticleEmitter;
    TypeRegistry::Register<E>("ParticleEmitter")
        .Field("playOnEnable", &E::playOnEnable)
        .Field("loop", &E::loop)
        .Field("duration", &E::duration)
        .Field("burstCount", &E::burstCount)
        .Field("rate", &E::rate)
        .Field("maxParticles", &E::maxParticles)
        .Field("lifetimeMin", &E::lifetimeMin)
        .Field("lifetimeMax", &E::lifetimeMax)
        .Field("speedMin", &E::speedMin)
        .Field("speedMax", &E::speedMax)
        .Field("coneAngle", &E::coneAngle)
        .Field("shape", &E::shape)
        .Field("radius", &E::radius)
        .Field("groundRange", &E::groundRange)
        .Field("style", &E::style)
        .Handler("Play", &E::Play)
        .Handler("Stop", &E::Stop);
}

}  // namespace engine
