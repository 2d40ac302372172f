#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class PlayerController;

/// Shows the player's weapon in hand and its rounds: "Rifle  24 / 90" (the magazine, then
/// the reserve; an endless reserve is "∞"), "Rifle  reloading" while it reloads, the name
/// alone for a weapon without a magazine, nothing for empty hands (a weapon slot with no gun
/// or rocket launcher), when `panel` (its
/// shade) goes too. `reloadHint` (the reload
/// key's caption) shows only while the weapon in hand has a magazine. Written late in every
/// frame.
class WeaponReadout : public engine::Behaviour {
  public:
    /// The player; absent: the controller on the object tagged "Player".
    engine::Ref<PlayerController> player;
    engine::Ref<engine::Text> text;
    engine::ObjectRef panel;
    engine::ObjectRef reloadHint;

    /// What the readout says now.
    std::string Reading() const;

    void LateUpdate() override;
    static void Register();

  private:
    PlayerController* Player() const;
    bool HasMagazine() const;
};
