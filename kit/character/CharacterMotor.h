#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

/// The character kit's motor: alive flag, weapons, death and re-spawn, and the
/// movement of the character it sits on (an AI's or the player's).
class CharacterMotor : public engine::Behaviour {
  public:
    bool isAlive = true;
    std::vector<engine::ObjectRef> weapons;  // weapon objects; the selected one is active
    int32_t currentWeapon = 0;
    engine::ObjectRef minimapMarker;  // may be absent
    int32_t deadBodyLayer = 9;
    float moveSpeed = 3.5f;

    bool IsAlive() const { return isAlive; }
    /// Back to life; the game's re-spawn step restores the health.
    void ReSpawn();
    /// Selects weapon `index` (out of range: nothing changes).
    void SelectWeapon(int32_t index);
    int32_t CurrentWeaponIndex() const { return currentWeapon; }
    bool IsAI() const;
    bool IsPlayer() const;

    /// "OnDead": the first one runs the death step (the game's, when installed).
    void OnDead();
    /// The kit's own death step: stop, body to `deadBodyLayer` after 3 s, gone after 5 s.
    void DefaultDeathStep();
    /// Moves the body to the dead layer (reached through InvokeLater).
    void MoveBodyToDeadLayer();

    /// The way the character's controller wants to go (world space, length up to 1);
    /// the late step moves it at `moveSpeed`.
    void SetMoveDirection(engine::Vector3 direction);
    engine::Vector3 MoveDirection() const { return moveDirection; }

    void Start() override;
    void LateUpdate() override;
    static void Register();

  private:
    /// The movement step of the late update (skipped while paused or dead).
    void Move();
    /// Shows only the weapon at `currentWeapon`.
    void ApplyWeaponFlags();

    engine::Vector3 moveDirection;
};
