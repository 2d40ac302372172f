#include "kit/character/CoverPoint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "kit/character/CharacterMotor.h"

bool CoverPoint::FreeFor(const engine::SceneObject& soldier) const {
    const engine::SceneObject* by = holder.Get();
    if (!by || by == &soldier)
        return true;
    const auto* motor = by->GetComponent<CharacterMotor>();
    return motor && !motor->IsAlive();
}

void CoverPoint::Register() {
    engine::TypeRegistry::Register<CoverPoint>("CoverPoint");
}
