#include "engine/fx/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

struct Shake {
    const World* world = nullptr;
    double start = 0;
    float amplitude = 0;
    float duration = 0;
    float frequency = 0;
};

std::vector<Shake>& Shakes() {
    static std::vector<Shake> shakes;
    return shakes;
}

// Drops the shakes that are over or belong to another world.
void Prune(const World* world) {
    std::erase_if(Shakes(), [&](const Shake& s) {
        return s.world != world || !world || world->GameTime() - s.start >= s.duration;
    });
}

}  // namespace

Vector3 CameraShake::Offset() {
    const World* world = World::CurrentOrNull();
    Prune(world);
    Vector3 sum;
    for (const Shake& s : Shakes()) {
        const auto t = static_cast<float>(world->GameTime() - s.start);
        const float fade = 1 - t / s.duration;
        const float strength = s.amplitude * fade * fade;
        const float phase = 2 * std::numbers::pi_v<float> * s.frequency * t;
        // Three unrelated rates per axis, so the shake never looks like a circle.
        sum += Vector3{std::sin(phase), std::sin(phase * 1.31f + 1.7f) * 0.7f,
                       std::sin(phase * 0.83f + 4.1f) * 0.5f} *
               strength;
    }
    return sum;
}

size_t CameraShake::Running() {
    Prune(World::CurrentOrNull());
    return Shakes().size();
}

void CameraShake::ResetForTests() {
    Shakes().clear();
}

void CameraShake::OnEnabled() {
    if (!ParticleSystem::Wanted() || !(duration > 0) || !(amplitude > 0) || !Object())
        return;
    float strength = amplitude;
    if (const Camera* camera = Camera::Active()) {
        const float distance =
            Vector3::Distance(camera->GetTransform().Position(), GetTransform().Position());
        strength *= range > 0 ? std::clamp(1 - distance / range, 0.0f, 1.0f) : 1.0f;
    }
    if (strength <= 0)
        return;
    const World& world = Object()->GetWorld();
    Prune(&world);
    Shakes().push_back({&world, world.GameTime(), strength, duration, frequency});
}

void CameraShake::Register() {
    TypeRegistry::Register<CameraShake>("CameraShake")
        .Field("amplitude", &CameraShake::amplitude)
        .Field("duration", &CameraShake::duration)
        .Field("frequency", &CameraShake::frequency)
        .Field("range", &CameraShake::range);
}

}  // namespace engine
