#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ModelAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Gun;
class RocketLauncher;
struct HitRecord;

/// Picks the clips of a character's model each frame from what the character does: stands
/// ("idle"), walks or runs by its speed over the ground (the clip's rate follows the speed,
/// so the feet keep to the ground), aims while its AI fights or while the player holds a
/// weapon, carries while its animator's bool "Carry" is set, rides while it sits on
/// something it was put on after it started (a helicopter's passenger is parented to it).
/// A shot of any of its guns plays "fire" once, a hit "hit", and the first "OnDead"
/// "death", which holds its last pose until the motor is alive again. It only chooses
/// clips: nothing of the game depends on it, and the window draws what it chose.
class CharacterAnimation : public engine::Behaviour {
  public:
    /// The clock of the character's drawn model.
    engine::Ref<engine::ModelAnimation> look;
    /// A walker's own animator: while it is enabled, the state it plays names the gait
    /// (`gaitStates`) instead of the speed. May be absent.
    engine::Ref<engine::Animator> walker;
    /// "State=clip" for the walker's states ("Rifle Walk=walk", "runnnning=run").
    std::vector<std::string> gaitStates = {"Rifle Walk=walk", "walk=walk", "runnnning=run"};
    /// The clip of standing still: "idle", or "graze" for an animal.
    std::string standClip = "idle";
    /// The flinch played on a hit; "" for none (an animal's model has no such clip).
    std::string hitClip = "hit";
    /// Ground speeds (metres per second) each clip's steps are made for: played at that
    /// speed the clip's feet stay put on the ground.
    float walkSpeed = 1.5f;
    float runSpeed = 4.0f;
    float carrySpeed = 1.1f;
    /// From this speed on it runs; below `standBelow` it stands.
    float runFrom = 2.5f;
    float standBelow = 0.15f;
    /// Lengths of the once-clips, after which the loop it was in comes back.
    float fireLength = 0.25f;
    float hitLength = 0.45f;

    /// The clip chosen for the present frame's loop (tests and tools).
    const std::string& BaseClip() const { return baseClip; }
    /// Its ground speed as last measured, metres per second.
    float Speed() const { return speed; }
    bool Dead() const { return dead; }

    void OnHit(const HitRecord& hit);
    void OnDead();
    void Start() override;
    void Update() override;
    static void Register();

    /// Above this the character was moved at once (a teleport), not walked.
    static constexpr float kTeleportSpeed = 30;
    /// How fast the measured speed follows the true one (per second).
    static constexpr float kSpeedFollow = 10;
    static constexpr float kMinRate = 0.5f;
    static constexpr float kMaxRate = 2.0f;

  private:
    void MeasureSpeed(float dt);
    bool Revived() const;
    bool Aiming() const;
    bool Carrying() const;
    bool Riding() const;
    /// The gait clip the walker's animator asks for, or "" when it asks for none.
    std::string WalkerGait() const;
    /// The looped clip for now and its rate.
    std::string ChooseBase(float& rate) const;
    uint32_t ShotsSoFar() const;
    void CollectWeapons(engine::SceneObject& object);
    void PlayOnce(const std::string& clip, double length);

    std::string baseClip;
    float speed = 0;
    engine::Vector3 lastPosition;
    bool measured = false;
    bool dead = false;
    engine::ObjectRef startParent;
    bool hadParent = false;
    std::vector<engine::Ref<Gun>> guns;
    std::vector<engine::Ref<RocketLauncher>> launchers;
    uint32_t shotsSeen = 0;
    double onceUntil = -1;  // game time the once-clip in play ends
};
