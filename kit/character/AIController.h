#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Gun;
struct HitRecord;

namespace engine {
class SceneObject;
}

/// The character kit's AI: it becomes aware of its enemy (its `target`, else
/// the object tagged "Player") by sight (within `sightDistance` and a clear
/// ray from eye height), by notice (within `noticeDistance`, no ray) or when a
/// friend on its layer within `friendHurtDistance` is hit. Once aware it faces
/// the enemy, keeps between `minStandDistance` and `maxStandDistance` of him
/// through its motor, and fires its gun at the gun's rate, hitting with
/// `hitChance`. Nothing of this runs at the pause gate or once its motor is dead.
class AIController : public engine::Behaviour {
  public:
    float sightDistance = 25;
    float noticeDistance = 10;
    float friendHurtDistance = 10;
    float minStandDistance = 5;
    float maxStandDistance = 20;
    engine::ObjectRef target;  // who it fights; the player when not set
    /// Its gun; absent: the first Gun on its object or below.
    engine::Ref<Gun> gun;
    /// Chance (0..1) that a shot is aimed at the enemy; a miss aims `missOffset` beside him.
    float hitChance = 0.5f;
    float missOffset = 1.5f;
    /// Where its eyes are, and where it aims on its enemy, above the feet.
    float eyeHeight = 1.5f;
    float aimHeight = 1.2f;
    /// Layers that block its sight, one bit per layer; -1 is every layer.
    int32_t sightMask = -1;

    /// Makes the AI aware of its enemy at once.
    void Isaware_active();
    bool IsAware() const { return aware; }
    /// True once it was hit.
    bool IsHurt() const { return hurt; }
    /// "OnHit": it is hurt and aware, and its friends near by become aware.
    void OnHit(const HitRecord& hit);

    /// The enemy it fights now: `target`, else the object tagged "Player".
    engine::SceneObject* Enemy() const;
    /// True when nothing solid stands between its eyes and `enemy`'s aim point.
    bool CanSee(const engine::SceneObject& enemy) const;

    void Update() override;
    /// A switched-off AI (the game freezes the last enemy) leaves its motor standing.
    void OnDisabled() override;
    static void Register();

  private:
    Gun* FindGun() const;
    void Keep(engine::Vector3 toEnemy);
    void Shoot(engine::SceneObject& enemy);
    void StopMoving();

    bool aware = false;
    bool hurt = false;
};
