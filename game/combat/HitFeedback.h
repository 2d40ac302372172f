#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct HitRecord;

/// How the HUD answers the player's shooting: a hit marker on the crosshair for every shot of
/// his that struck something with health (the kill marker and a kill notice when the shot
/// finished it, or when the last one he hit falls later, as under the bullet camera; counting
/// the kills that follow while it shows), an arc round the crosshair
/// towards whoever shot him, and the crosshair spreading while he moves and fires. Only HUD
/// widgets change: no game result depends on it.
class HitFeedback : public engine::Behaviour {
  public:
    /// What one hit step did, as the HUD tells it.
    enum class Outcome { None, Hit, Kill };

    /// The player's character: his shots get markers, the shots on him the arc.
    engine::ObjectRef player;
    engine::ObjectRef hitMarker;
    engine::ObjectRef killMarker;
    engine::Ref<engine::Text> killNotice;
    /// An image round the crosshair; its sprite is `damageSprite` + the sixteenth it points to.
    engine::Ref<engine::Image> damageArc;
    engine::Ref<engine::Image> crosshair;
    std::string damageSprite = "damage_arc_";
    /// Heard with the markers and the arc, flat; the window's only (straight to the sink,
    /// untraced), as the markers change no result.
    engine::AudioClip hitSound;
    engine::AudioClip killSound;
    engine::AudioClip hurtSound;
    std::string killText = "ENEMY KILLED";
    std::string destroyedText = "TARGET DESTROYED";
    float markerSeconds = 0.3f;
    float noticeSeconds = 2;
    float damageSeconds = 1.5f;
    /// Crosshair growth (a fraction of its size) at full running speed, and per shot.
    float moveSpread = 0.6f;
    float fireSpread = 0.35f;
    float maxSpread = 1.2f;
    /// How fast the firing part of the spread settles, per second.
    float spreadRecovery = 4;
    /// The markers' size for the crosshair's size as it spreads, so their ticks stay round it.
    float hitMarkerScale = 2.2f;
    float killMarkerScale = 2.6f;

    /// Puts the feedback round the game's hit step (GunHooks::hitStep; call after it is set)
    /// and after every projectile's strike.
    static void Install();
    /// What a hit did to `struck`, from whether it was standing before and after.
    static Outcome Judge(bool aliveBefore, bool aliveAfter);
    /// Whether `object` still stands: its motor alive, its health and hit points above 0 (any
    /// may be absent; with none it has nothing to show hits on).
    static bool Standing(const engine::SceneObject& object);
    static bool HasHealth(const engine::SceneObject& object);

    /// One hit of `record.attacker` on `struck`, told after the hit step.
    void OnHit(const engine::SceneObject& struck, const HitRecord& record, Outcome outcome);
    /// A rocket or shell of `owner` struck `struck`, coming along `flying`.
    void OnStrike(const engine::SceneObject* owner, const engine::SceneObject& struck,
                  engine::Vector3 flying, Outcome outcome);
    /// The sixteenth of a turn (0 ahead, clockwise) that `towardsShooter` points to as seen
    /// along `viewForward`.
    static int32_t Sixteenth(engine::Vector3 towardsShooter, engine::Vector3 viewForward);
    float Spread() const { return spread; }

    void Start() override;
    void Update() override;
    static void Register();

  private:
    void ShowMarker(Outcome outcome, bool character);
    /// Remembers what the player's hit left standing, or forgets it once he finished it.
    void Credit(const engine::SceneObject& struck, Outcome outcome);
    /// The kill of the last one hit, once he no longer stands.
    void CheckCredited();
    void ShowDamageFrom(engine::Vector3 towardsShooter);
    void UpdateSpread(float dt);
    void FitMarkers();
    static void Hear(const engine::AudioClip& clip);
    uint32_t PlayerShots() const;
    // The live feedback of the current world, or null.
    static HitFeedback* Live();

    float markerLeft = 0;
    float noticeLeft = 0;
    float damageLeft = 0;
    float fireKick = 0;
    float spread = 0;
    int32_t killStreak = 0;
    uint32_t shotsSeen = 0;
    engine::ObjectRef credited;
    engine::Vector3 crosshairSize;
    bool sizeKnown = false;
};
