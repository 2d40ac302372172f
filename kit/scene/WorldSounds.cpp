#include "kit/scene/WorldSounds.h"

#include <algorithm>

#include "engine/audio/AudioSink.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "kit/character/CharacterMotor.h"

namespace {

uint64_t KeyOf(engine::Handle handle) {
    return (static_cast<uint64_t>(handle.generation) << 32) | handle.index;
}

bool Named(const std::vector<std::string>& names, const std::string& model) {
    return std::find(names.begin(), names.end(), model) != names.end();
}

// A step is heard from the feet, well inside a few metres of the walker.
constexpr float kFootstepNear = 3;
// Metres of rounding a walk may fall short of a step by.
constexpr float kSlack = 1e-4f;

}  // namespace

engine::Vector3 WorldSounds::Listener() const {
    if (const engine::Camera* camera = engine::Camera::Active())
        return camera->Object()->GetTransform().Position();
    return GetTransform().Position();
}

void WorldSounds::Update() {
    engine::AudioSink* sink = engine::AudioSink::Installed();
    if (!sink)
        return;
    const float dt = GetWorld().DeltaTime();
    PlayFootsteps(*sink, dt);
    PlayLoops(*sink, WantedLoops(dt));
}

void WorldSounds::PlayFootsteps(engine::AudioSink& sink, float dt) {
    if (!footstepSound.IsSet() || dt <= 0)
        return;
    const engine::Vector3 ear = Listener();
    std::map<uint64_t, Walker> seen;
    for (const CharacterMotor* motor : GetWorld().FindComponents<CharacterMotor>()) {
        if (!motor->IsLive() || !motor->IsAlive())
            continue;
        const uint64_t key = KeyOf(motor->GetHandle());
        const engine::Vector3 at = motor->Object()->GetTransform().Position();
        Walker walker{at, 0};
        if (auto it = walkers.find(key); it != walkers.end()) {
            engine::Vector3 step = at - it->second.last;
            step.y = 0;
            walker.walked = it->second.walked + step.Magnitude();
        }
        // The rest carries over, so the cadence follows the distance walked.
        if (walker.walked + kSlack >= stepLength) {
            walker.walked = std::max(walker.walked - stepLength, 0.0f);
            if (Audible((at - ear).Magnitude(), footstepDistance))
                sink.PlayOneShot({}, footstepSound, footstepVolume,
                                 {true, at, kFootstepNear, footstepDistance});
        }
        seen[key] = walker;
    }
    walkers = std::move(seen);
}

std::vector<WorldSounds::Loop> WorldSounds::WantedLoops(float dt) {
    const engine::Vector3 ear = Listener();
    std::vector<Loop> wanted;
    std::map<uint64_t, engine::Vector3> positions;
    for (const engine::MeshFilter* look : GetWorld().FindComponents<engine::MeshFilter>()) {
        if (!look->IsLive())
            continue;
        const bool isRotor = rotorSound.IsSet() && Named(rotorModels, look->model);
        const bool isEngine = !isRotor && engineSound.IsSet() && Named(engineModels, look->model);
        if (!isRotor && !isEngine)
            continue;
        const uint64_t key = KeyOf(look->GetHandle());
        const engine::Vector3 at = look->Object()->GetTransform().Position();
        positions[key] = at;
        if (isEngine) {
            auto last = lastPositions.find(key);
            const bool driving = last != lastPositions.end() && dt > 0 &&
                                 (at - last->second).Magnitude() / dt > drivingSpeed;
            if (!driving)
                continue;
        }
        const float reach = isRotor ? rotorDistance : engineDistance;
        const float distance = (at - ear).Magnitude();
        if (Audible(distance, reach))
            wanted.push_back({look->GetHandle(), isRotor ? &rotorSound : &engineSound, at, distance, reach});
    }
    lastPositions = std::move(positions);
    std::sort(wanted.begin(), wanted.end(),
              [](const Loop& a, const Loop& b) { return a.distance < b.distance; });
    if (wanted.size() > static_cast<size_t>(std::max(maxLoops, 0)))
        wanted.resize(static_cast<size_t>(std::max(maxLoops, 0)));
    return wanted;
}

void WorldSounds::PlayLoops(engine::AudioSink& sink, const std::vector<Loop>& wanted) {
    std::map<uint64_t, engine::Handle> now;
    for (const Loop& loop : wanted) {
        const uint64_t key = KeyOf(loop.source);
        if (!playing.contains(key))
            sink.Play(loop.source, *loop.clip, true, loopVolume,
                      {true, loop.position, loop.maxDistance / 10, loop.maxDistance});
        now[key] = loop.source;
    }
    for (const auto& [key, source] : playing) {
        if (!now.contains(key))
            sink.Stop(source);
    }
    playing = std::move(now);
}

void WorldSounds::StopAll() {
    if (engine::AudioSink* sink = engine::AudioSink::Installed()) {
        for (const auto& [key, source] : playing) sink->Stop(source);
    }
    playing.clear();
}

void WorldSounds::OnDisabled() {
    StopAll();
}

void WorldSounds::OnDestroyed() {
    StopAll();
}

void WorldSounds::Register() {
    engine::TypeRegistry::Register<WorldSounds>("WorldSounds")
        .Field("footstepSound", &WorldSounds::footstepSound)
        .Field("rotorSound", &WorldSounds::rotorSound)
        .Field("engineSound", &WorldSounds::engineSound)
        .Field("rotorModels", &WorldSounds::rotorModels)
        .Field("engineModels", &WorldSounds::engineModels)
        .Field("stepLength", &WorldSounds::stepLength)
        .Field("footstepVolume", &WorldSounds::footstepVolume)
        .Field("loopVolume", &WorldSounds::loopVolume)
        .Field("footstepDistance", &WorldSounds::footstepDistance)
        .Field("rotorDistance", &WorldSounds::rotorDistance)
        .Field("engineDistance", &WorldSounds::engineDistance)
        .Field("drivingSpeed", &WorldSounds::drivingSpeed)
        .Field("maxLoops", &WorldSounds::maxLoops);
}
