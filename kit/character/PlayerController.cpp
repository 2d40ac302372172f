#include "kit/character/PlayerController.h"

#include "engine/core/TypeRegistry.h"

void PlayerController::Register() {
    engine::TypeRegistry::Register<PlayerController>("PlayerController")
        .Field("turnSpeed", &PlayerController::turnSpeed);
}
