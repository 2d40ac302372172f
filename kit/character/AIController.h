#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "kit/character/CombatSkill.h"
#include "kit/character/CoverFinder.h"

class CoverPoint;
class Gun;
class PatrolRoute;
struct HitRecord;

namespace engine {
class SceneObject;
class World;
}  // namespace engine

/// The character kit's AI soldier. It becomes aware of its enemy (its `target`, else the
/// object tagged "Player") by sight (within `sightDistance`, inside its `sightAngle` and
/// with a clear ray from eye height), by notice (within `noticeDistance`, any way it
/// looks, no ray), by hearing his shots (within `hearingDistance`) or when a friend on
/// its layer within `friendHurtDistance` is hit, or hears a friend on its layer fire at
/// him. Until then it walks its patrol route, if one starts where it stands.
///
/// Once aware it waits its reaction time, then fights: while it sees him it faces him,
/// keeps between `minStandDistance` and `maxStandDistance` and fires bursts, with a
/// chance to hit that falls with distance and while he moves; between bursts it may run
/// to a cover point that hides it from him and wait there; when he has been out of its
/// sight for a while it flanks him (to a cover point that sees him from another side, or
/// beside where he was last). The game's CombatSkill (CharacterKitHooks::Skill) scales its
/// reaction, accuracy, damage and aggression. Nothing of this runs at the pause gate or
/// once its motor is dead.
class AIController : public engine::Behaviour {
  public:
    /// What it is doing about its enemy.
    enum class Tactic { Unaware, Fighting, TakingCover, Flanking };

    float sightDistance = 25;
    float noticeDistance = 10;
    float friendHurtDistance = 10;
    float minStandDistance = 5;
    float maxStandDistance = 20;
    engine::ObjectRef target;  // who it fights; the player when not set
    /// Its gun; absent: the first Gun on its object or below.
    engine::Ref<Gun> gun;
    /// Chance (0..1) that a shot at a still enemy within `accurateRange` is aimed at him;
    /// a miss aims `missOffset` beside him.
    float hitChance = 0.5f;
    float missOffset = 1.5f;
    /// Beyond this the chance falls in proportion to the distance.
    float accurateRange = 25;
    /// The part of the chance lost against an enemy moving at `fastTarget` or faster.
    float movingTargetPenalty = 0.5f;
    float fastTarget = 3.5f;
    /// Below this much health left (0..1) its enemy is harder to finish: the chance falls
    /// towards `lastStandChance` of itself as his health runs out, so a fight going badly
    /// can still be turned.
    float lastStandHealth = 0.3f;
    float lastStandChance = 0.4f;
    /// Where its eyes are, and where it aims on its enemy, above the feet.
    float eyeHeight = 1.5f;
    float aimHeight = 1.2f;
    /// Layers that block its sight, one bit per layer; -1 is every layer.
    int32_t sightMask = -1;
    /// The whole width of its view, degrees, for seeing an enemy it is not yet aware of.
    float sightAngle = 140;
    /// It hears its enemy's shots this far.
    float hearingDistance = 35;
    /// Seconds from becoming aware to its first shot (half that on seeing him again).
    float reactionTime = 0.7f;
    /// Shots a burst, and the seconds between bursts; 0 shots: it fires at the gun's rate.
    int32_t burstShots = 3;
    float burstPause = 1.2f;
    /// How far it runs for cover, how long it stays there, and the chance it takes cover
    /// after a burst (times 1 - aggression, and more once hurt).
    float coverReach = 12;
    float coverTime = 2;
    float coverChance = 0.6f;
    /// Seconds its enemy must stay out of sight before it flanks (shorter when
    /// aggressive), and how far from him it looks for a place to flank from.
    float flankAfter = 4;
    float flankReach = 18;
    /// Its beat while unaware; absent: the route whose post is where it first stands.
    engine::Ref<PatrolRoute> patrol;
    /// Its walking pace on the beat, a part of its motor's speed.
    float patrolPace = 0.45f;

    /// Makes the AI aware of its enemy at once.
    void Isaware_active();
    bool IsAware() const { return aware; }
    /// True once it was hit.
    bool IsHurt() const { return hurt; }
    Tactic CurrentTactic() const { return tactic; }
    /// It holds one of the turns to fire at its enemy: in a burst or the pause after it.
    bool HoldsTurn() const;
    /// Where it is going for cover or to flank (meaningful while it does).
    engine::Vector3 Destination() const { return destination; }
    /// "OnHit": it is hurt and aware, and its friends near by become aware.
    void OnHit(const HitRecord& hit);

    /// The enemy it fights now: `target`, else the object tagged "Player".
    engine::SceneObject* Enemy() const;
    /// True when nothing solid stands between its eyes and `enemy`'s aim point.
    bool CanSee(const engine::SceneObject& enemy) const;
    /// The chance a shot hits an enemy `distance` away moving at `enemySpeed` with
    /// `enemyHealth` (0..1) left, with `skill`.
    float HitChanceAt(float distance, float enemySpeed, const CombatSkill& skill,
                      float enemyHealth = 1) const;

    /// A shot fired by `shooter` at `from`: every living AI within hearing whose enemy
    /// fired it, or whose friend on its layer fired it at their enemy, becomes aware and
    /// knows where the enemy is.
    static void HearShot(engine::World& world, engine::Vector3 from,
                         const engine::SceneObject& shooter);

    void Update() override;
    /// A switched-off AI (the game freezes the last enemy) leaves its motor standing.
    void OnDisabled() override;
    static void Register();

  private:
    Gun* FindGun() const;
    bool InView(engine::Vector3 toEnemy) const;
    /// How far it fires at an enemy it knows of: its gun's range, at least its sight.
    float FightingRange() const;
    /// Aware from now: its reaction starts and it knows where the enemy is.
    void Alert(engine::Vector3 enemyAt);
    void TrackEnemy(const engine::SceneObject& enemy, bool sees);
    void Fight(engine::SceneObject& enemy, bool sees, const CombatSkill& skill);
    /// Where it aims on `enemy`, and what its cover search asks about him.
    engine::Vector3 AimPointOn(const engine::SceneObject& enemy) const;
    CoverFinder::Query CoverQuery(const engine::SceneObject& enemy) const;
    /// Holds `point` (letting go of any other) and makes it the destination.
    void Claim(CoverPoint& point);
    void GoForCover(engine::SceneObject& enemy);
    void HoldCover(engine::SceneObject& enemy, bool sees, const CombatSkill& skill);
    void StartFlank(engine::SceneObject& enemy);
    void Flank(bool sees);
    /// Walks towards `point` at `pace` of its speed; true once within arm's reach of it.
    bool WalkTo(engine::Vector3 point, float pace = 1);
    void Patrol();
    PatrolRoute* FindPatrol();
    void Keep(engine::Vector3 toEnemy);
    void Face(engine::Vector3 toward);
    void ShootBurst(engine::SceneObject& enemy, const CombatSkill& skill);
    void Shoot(engine::SceneObject& enemy, const CombatSkill& skill);
    void ReleaseCover();
    void EndTurn();
    /// The other living, enabled soldiers fighting `enemy` for which `counts` holds.
    template <class Counts>
    int CountRivals(const engine::SceneObject& enemy, Counts counts) const;
    /// Another soldier fighting `enemy` is waiting for a turn to fire.
    bool OthersWaiting(const engine::SceneObject& enemy) const;
    /// The other living soldiers holding a turn to fire at `enemy`.
    int ShootersAt(const engine::SceneObject& enemy) const;
    void StopMoving();
    double Now() const;

    bool aware = false;
    bool hurt = false;
    Tactic tactic = Tactic::Unaware;
    bool alertPending = false;   // made aware from outside; the reaction starts next update
    double readyAt = 0;          // no shot before this
    double lastSeen = -1;        // when it last saw its enemy
    double outOfSightSince = -1; // while fighting: since when it has not seen him
    engine::Vector3 lastKnown;   // where it last saw or heard him
    engine::Vector3 enemyWas;    // his position last update, for his speed
    bool enemyTracked = false;
    float enemySpeed = 0;
    int32_t burstLeft = 0;       // shots left in the present burst
    double nextBurstAt = 0;
    double turnEnds = 0;         // its turn to fire lasts through the pause after a burst
    bool waitingForTurn = false;
    double tacticEnds = 0;       // cover: when it leaves; a flank: when it gives up
    bool inCover = false;
    engine::ObjectRef cover;     // the cover point it holds or goes to
    engine::Vector3 destination;
    size_t patrolStop = 0;
    double patrolWaitEnds = -1;  // waiting at a stop until then
    double nextPatrolLook = 0;   // no route yet: when to look for one again
};
