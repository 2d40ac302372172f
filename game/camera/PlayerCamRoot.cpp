/*
 * Copies this object's pose onto the player, not the other way round, so other changes to the
 * player's pose are overwritten at each update; without a player nothing happens.
 */
#include "game/camera/PlayerCamRoot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

void PlayerCamRoot::Update() {
    engine::SceneObject* player = Player.Get();
    if (!player)
        return;
    const engine::Transform& root = GetTransform();
    player->GetTransform().SetPosition(root.Position());
    player->GetTransform().SetRotation(root.Rotation());
}

void PlayerCamRoot::Register() {
    engine::TypeRegistry::Register<PlayerCamRoot>("PlayerCamRoot")
        .Field("Player", &PlayerCamRoot::Player);
}
