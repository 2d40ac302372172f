#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}
struct HitRecord;

/// The character kit's gun: one ray per shot from its holder, past the
/// holder's own colliders and every trigger, on the layers of `layerMask`, up
/// to `range`. What the ray strikes gets the hit step: "OnHit" with a
/// HitRecord (the point, the reverse of the shot direction, `damage`, the
/// holder), or the game's step when GunHooks::hitStep is installed. Every shot
/// that leaves the barrel plays `shotSound` and is heard by the AI soldiers
/// fighting the holder. With a magazine (`magazineSize` above 0) each shot
/// takes a round; the last one starts a reload from `reserve`, which takes
/// `reloadTime` seconds of game time, and Reload() starts one early.
class Gun : public engine::Behaviour {
  public:
    /// What became of a call to fire.
    enum class Shot {
        Hit,          // the ray struck something; the hit step ran
        Missed,       // fired, nothing within range
        Reloading,    // too soon after the last shot for `fireRate`
        Empty,        // the magazine is empty: reloading, or no rounds left
        HolderDown,   // the holder's motor is not alive
        NoAim,        // a zero direction
        NoPhysics,    // the world has no physics installed
        BadSettings,  // `fireRate` or `range` is not a usable number (reported)
    };

    /// The character holding the gun; absent: the nearest object above (or
    /// this one) with a CharacterMotor, else the gun's own object.
    engine::ObjectRef holder;
    /// Where shots leave; absent: the holder's position raised by `aimHeight`.
    engine::ObjectRef muzzle;
    float damage = 10;
    /// What the holder's skill makes of `damage` (an AI soldier's difficulty); not saved.
    float damageScale = 1;
    float range = 100;
    /// Shots per second of game time.
    float fireRate = 4;
    /// Layers the ray can strike, one bit per layer; -1 is every layer.
    int32_t layerMask = -1;
    float aimHeight = 1.5f;
    /// The game's hit marker, copied onto the last enemy by its hit step.
    engine::TemplateRef hitposs;
    /// Rounds a magazine holds; 0: no magazine, the gun never runs dry.
    int32_t magazineSize = 0;
    /// Rounds carried besides the magazine; -1: as many as it takes.
    int32_t reserve = -1;
    /// Seconds of game time a reload takes.
    float reloadTime = 1.5f;
    /// Played once per shot on the gun's own audio source, or at the muzzle
    /// when the gun has none; may be empty.
    engine::AudioClip shotSound;

    engine::SceneObject* Holder() const;
    /// Where the next ray starts, in world space.
    engine::Vector3 Origin() const;
    /// The muzzle's forward, or the holder's when there is no muzzle.
    engine::Vector3 AimDirection() const;
    /// True when `fireRate` allows a shot now.
    bool Ready() const;
    /// Shots that left the barrel so far (what a character's look recoils on).
    uint32_t Shots() const { return shots; }

    /// Rounds in the magazine now (after a reload that has ended); -1 without a magazine.
    int32_t Loaded();
    /// The reserve now (after a reload that has ended).
    int32_t Reserve();
    /// A reload is under way.
    bool IsReloading();
    /// Starts filling the magazine from the reserve: nothing without a magazine, with a
    /// full one, with an empty reserve or while a reload is under way. The "Reload" handler.
    void Reload();

    /// One shot along AimDirection().
    Shot Fire();
    /// One shot from Origin() along `direction` (any length).
    Shot Fire(engine::Vector3 direction);
    /// One shot from Origin() towards `point`.
    Shot FireAt(engine::Vector3 point);

    /// The plain hit step: "OnHit" with `record` to every behaviour of `struck`.
    static void SendHit(engine::SceneObject& struck, const HitRecord& record);
    /// A short text for a shot that did not fire (for tools and the runner).
    static const char* Describe(Shot shot);

    static void Register();

  private:
    bool CheckSettings() const;
    void PlayShotSound() const;

    /// Fills the magazine once at first use and ends a reload whose time has come.
    void SettleMagazine();

    bool hasFired = false;
    bool magazineFilled = false;
    int32_t loaded = 0;
    bool reloading = false;
    double reloadEnds = 0;
    uint32_t shots = 0;
    double lastShotTime = 0;
};
