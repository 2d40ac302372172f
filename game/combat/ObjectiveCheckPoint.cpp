#include "game/combat/ObjectiveCheckPoint.h"

#include <string_view>

#include "engine/core/PhysicsEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"
#include "game/mission/Pexari_ObjectiveHandler.h"

namespace {

constexpr std::string_view kPlayerTag = "Player";

}  // namespace

void CheckPoint::OnContactEnter(const engine::ContactEvent& contact) {
    engine::SceneObject* other = contact.otherObject.Get();
    if (!other || !other->CompareTag(kPlayerTag))
        return;
    if (Pexari_ObjectiveHandler::instance)
        Pexari_ObjectiveHandler::instance->Progressed();
    engine::DebugLog::Log("checkpoint");
    Object()->SetActive(false);
}

void CheckPoint::Register() {
    engine::TypeRegistry::Register<CheckPoint>("CheckPoint");
}
