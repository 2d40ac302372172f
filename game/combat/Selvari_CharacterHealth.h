#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"

namespace engine {
class Image;
}
struct HitRecord;

/// Floating-point health of soldiers, the player's character, deer and shootable objects.
/// Takes the kit's "OnHit", scales the damage by the difficulty, flashes the blood overlay,
/// greys and blurs the screen when the player is down, and turns a death into an explosion
/// (tags "explosive", "MissionObj") or into the kit's "OnDead" plus the deer death step.
class Selvari_CharacterHealth : public engine::Behaviour {
  public:
    float Health = 80;
    float MaxHealth = 80;
    float Regeneration = 0;  // per second of game time
    engine::Ref<engine::Image> HealthImage;
    engine::ObjectRef bar;         // local scale x and its WorldBar's fill show Health / MaxHealth
    engine::ObjectRef ActiveColl;  // group manager carrying Activedeer1
    engine::ObjectRef Deerparts;   // carries Ragggdolll
    engine::ObjectRef ForL7;       // a second deer that flees when this one dies
    engine::ObjectRef BloodImg;
    bool ourman = false;   // the player's own character
    bool IsDeath = false;  // hit once in "Medium"; not "Health is 0"

    void OnHit(const HitRecord& hit);
    void DeerDeath();
    /// The slow-motion bullet reached this character.
    void lastbullethitt();
    engine::TimedSequence Blood_off();

    void LateUpdate() override;
    static void Register();

  private:
    void ScaleDamage(float damage);
    void ShowHitOnScreen();
    void Die();
    float HealthRatio() const;
};
