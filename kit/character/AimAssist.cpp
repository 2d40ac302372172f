#include "kit/character/AimAssist.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "kit/character/CharacterMotor.h"

float AimAssist::StickFactor(const engine::World& world, engine::Vector3 eye, engine::Vector3 along,
                             float viewScale) {
    const float cone = kNearDegrees * viewScale * std::numbers::pi_v<float> / 180.0f;
    const float minCos = std::cos(cone);
    for (const CharacterMotor* motor : world.FindComponents<CharacterMotor>()) {
        if (!motor->IsLive() || !motor->IsAlive() || !motor->IsAI())
            continue;
        const engine::Vector3 to =
            motor->GetTransform().Position() + engine::Vector3::Up() * kChestHeight - eye;
        const float distance = to.Magnitude();
        if (distance < 1e-3f || distance > kReach)
            continue;
        if (to.Dot(along) / distance >= minCos)
            return kSlowdown;
    }
    return 1;
}
