#include "kit/character/AwarenessMarker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/MapMarker.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"

AIController* AwarenessMarker::FindAI() const {
    if (AIController* set = ai.Get())
        return set;
    for (engine::SceneObject* at = Object(); at; at = at->Parent()) {
        if (auto* found = at->GetComponent<AIController>())
            return found;
    }
    return nullptr;
}

bool AwarenessMarker::Shows() const {
    const AIController* brain = FindAI();
    if (!brain || !brain->Enabled() || !brain->IsAware())
        return false;
    const auto* motor = brain->GetComponent<CharacterMotor>();
    return !motor || motor->IsAlive();
}

void AwarenessMarker::LateUpdate() {
    const bool shows = Shows();
    for (auto* marker : Object()->GetComponents<engine::MapMarker>()) marker->SetEnabled(shows);
}

void AwarenessMarker::Register() {
    engine::TypeRegistry::Register<AwarenessMarker>("AwarenessMarker")
        .Field("ai", &AwarenessMarker::ai);
}
