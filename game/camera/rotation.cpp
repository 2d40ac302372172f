#include "game/camera/rotation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void rotation::Update() {
    if (Object()->Name().empty())
        return;
    // Degrees per frame, as the level data is tuned: a decoration that turns
    // while the game is paused too.
    GetTransform().Rotate({0, speed, 0});
}

void rotation::Register() {
    engine::TypeRegistry::Register<rotation>("rotation").Field("speed", &rotation::speed);
}
