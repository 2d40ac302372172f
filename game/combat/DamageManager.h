#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

/// Integer hit points of tanks, turrets, cars, other enemy units and the player's object,
/// reached by the message "ApplyDamage" from projectiles and weapons of the level. The tag
/// picks the role; the player's hits come off the shared pool `plHP`. Running out hands the
/// object to the destruction hub (tag "controls") or, for the player, fails the mission.
class DamageManager : public engine::Behaviour {
  public:
    /// The player's pool, shared by every instance; full again whenever a level starts.
    static int32_t plHP;
    static constexpr int32_t kPlayerPool = 8000;

    std::vector<engine::AudioClip> HitSound;
    engine::ObjectRef Effect;     // not read here
    engine::ObjectRef heath_bar;  // its local scale x shows the hit points left
    engine::ObjectRef plbar;      // carries the Image whose fill shows the player's pool
    int32_t HP = 200;
    bool checkonetime = false;
    double dmgvalue = 0;       // player bar step of the last hit
    double dmgvalue_all = 0;   // car, enemy and turret bar step of the last hit
    double dmgvalue_tank = 0;  // tank bar step of the last hit

    void Start() override;
    void OnEnabled() override;

    void ApplyDamage(int32_t damage);
    void Dead();
    /// Brought back where it fell (a retry in place): a pending removal of the player's
    /// object is called off, the player's pool and bar are full again and death is armed.
    void Revive();

    static void Register();
    static void ResetForTests();

  private:
    /// Lowers a bar by `step` per damage point. The bar is kept as its value at the first
    /// hit minus the damage taken since, times the step, in double precision: summing
    /// rounded single-precision steps would leave a bar that should read 0 a hair off it.
    struct BarTrack {
        bool started = false;
        double base = 0;
        int64_t damage = 0;
        float written = 0;

        /// The bar's new value after a hit; `current` is what the bar shows now (a bar
        /// changed by someone else since the last hit starts a new track from there).
        float Lower(float current, int32_t hitDamage, double step);
        /// What the bar shows after the new value went in (an image clamps it).
        void Shown(float value) { written = value; }
    };

    void RemovePlayer();
    void PlayHitSound();
    void HitPlayerBar(int32_t damage);
    void HitHealthBar(int32_t damage, double step);

    BarTrack playerBar;
    BarTrack healthBar;
};
