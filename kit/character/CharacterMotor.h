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

    /// Ground steeper than this (the normal's up part below it) is a wall.
    static constexpr float kMinWalkableNormalY = 0.64f;  // about 50 degrees
    /// The most the ground may rise in one step.
    static constexpr float kMaxStepUp = 0.35f;
    /// How far ahead of the centre the body's front edge is.
    static constexpr float kBodyRadius = 0.4f;

  private:
    /// The movement step of the late update (skipped while paused or dead).
    void Move();
    /// A character standing on (or in) ground too steep to stand on slides down off it,
    /// back towards the floor, instead of walking; true while it does.
    bool SlideOffWall();
    /// Where a step from `from` ends on the world's terrain: up and down its slopes,
    /// stopped by walls (sliding along them) and by the terrain's edge.
    engine::Vector3 WalkOnTerrain(engine::Vector3 from, engine::Vector3 step) const;
    /// Whether the ground at `to` can be walked onto from `from`; gives the height there
    /// (as far above the ground as at `from`), or the wall's normal when it cannot.
    bool Walkable(engine::Vector3 from, engine::Vector3 to, float& groundY,
                  engine::Vector3& wallNormal) const;
    /// Shows only the weapon at `currentWeapon`.
    void ApplyWeaponFlags();

    engine::Vector3 moveDirection;
};
