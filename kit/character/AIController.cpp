#include "kit/character/AIController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/character/CharacterKitHooks.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/CoverFinder.h"
#include "kit/character/CoverPoint.h"
#include "kit/character/Gun.h"
#include "kit/character/HitRecord.h"
#include "kit/character/PatrolRoute.h"
#include "kit/character/SightLine.h"

namespace {

constexpr const char* kPlayerTag = "Player";
// Out of sight longer than this, seeing him again takes half a reaction.
constexpr double kLostSight = 1.0;
// Close enough to a place to stand in it.
constexpr float kArrived = 0.8f;
// A run for cover or a flank given up after this.
constexpr double kGiveUpWalk = 8;
// A flank's place is at least this far round him from where the soldier is now.
constexpr float kFlankTurn = 35;
// Without a place to flank from, it goes this far beside where he was.
constexpr float kFlankStep = 10;
// How long a soldier waiting for a turn to fire waits, at most, between tries.
constexpr double kTurnSpread = 0.4;
// His speed is measured over a few frames, and a jump (a teleport) is not a run.
constexpr float kSpeedFollow = 5;
constexpr float kMaxMeasuredSpeed = 10;

// Walks up the parents, so a hit on a child of `root`, such as a limb, counts as a hit on `root`.
// A null object gives false.
bool IsSelfOrBelow(const engine::SceneObject* object, const engine::SceneObject& root) {
    for (; object; object = object->Parent()) {
        if (object == &root)
            return true;
    }
    return false;
}

// How much longer a soldier waits (between bursts, in cover, before flanking) for his
// aggression: 1.5 times for none, half for full, as is at the middle.
float Patience(const CombatSkill& skill) {
    return 1.5f - std::clamp(skill.aggression, 0.0f, 1.0f);
}

}  // namespace

void AIController::Isaware_active() {
    aware = true;
    alertPending = true;
}

void AIController::OnHit(const HitRecord&) {
    hurt = true;
    Isaware_active();
    engine::SceneObject* self = Object();
    if (!self)
        return;
    const engine::Vector3 here = GetTransform().Position();
    for (AIController* other : GetWorld().FindComponents<AIController>()) {
        engine::SceneObject* body = other->Object();
        if (other == this || !body || body->Layer() != self->Layer())
            continue;
        // Each friend hears as far as its own friendHurtDistance.
        if (engine::Vector3::Distance(body->GetTransform().Position(), here) <=
            other->friendHurtDistance) {
            other->Isaware_active();
        }
    }
}

void AIController::HearShot(engine::World& world, engine::Vector3 from,
                            const engine::SceneObject& shooter) {
    for (AIController* ai : world.FindComponents<AIController>()) {
        if (!ai->Enabled())
            continue;
        if (const auto* motor = ai->GetComponent<CharacterMotor>(); motor && !motor->IsAlive())
            continue;
        if (engine::Vector3::Distance(ai->GetTransform().Position(), from) > ai->hearingDistance)
            continue;
        const engine::SceneObject* enemy = ai->Enemy();
        if (enemy && IsSelfOrBelow(&shooter, *enemy)) {
            ai->Alert(enemy->GetTransform().Position());
            continue;
        }
        // A friend's fire tells where the enemy he fights is.
        const auto* friendly = shooter.GetComponent<AIController>();
        if (friendly && friendly != ai && friendly->aware && ai->Object() &&
            shooter.Layer() == ai->Object()->Layer()) {
            ai->Alert(friendly->lastKnown);
        }
    }
}

engine::SceneObject* AIController::Enemy() const {
    if (engine::SceneObject* set = target.Get())
        return set;
    return Object() ? GetWorld().FindWithTag(kPlayerTag) : nullptr;
}

bool AIController::CanSee(const engine::SceneObject& enemy) const {
    const engine::Vector3 eye = GetTransform().Position() + engine::Vector3::Up() * eyeHeight;
    return SightLine::Clear(GetWorld(), eye, AimPointOn(enemy), static_cast<uint32_t>(sightMask), Object(),
                            &enemy);
}

float AIController::HitChanceAt(float distance, float speed, const CombatSkill& skill,
                                float enemyHealth) const {
    float chance = hitChance * skill.accuracy;
    if (enemyHealth < lastStandHealth && lastStandHealth > 0) {
        const float left = std::clamp(enemyHealth / lastStandHealth, 0.0f, 1.0f);
        chance *= lastStandChance + (1 - lastStandChance) * left;
    }
    if (distance > accurateRange && accurateRange > 0)
        chance *= accurateRange / distance;
    if (fastTarget > 0)
        chance *= 1 - movingTargetPenalty * std::clamp(speed / fastTarget, 0.0f, 1.0f);
    return std::clamp(chance, 0.0f, 1.0f);
}

bool AIController::InView(engine::Vector3 toEnemy) const {
    toEnemy = toEnemy.Flat();
    const float length = toEnemy.Magnitude();
    if (length < 1e-4f || sightAngle >= 360)
        return true;
    const float cosine = GetTransform().Forward().Flat().Normalized().Dot(toEnemy / length);
    return cosine >= std::cos(sightAngle * 0.5f * std::numbers::pi_v<float> / 180.0f);
}

Gun* AIController::FindGun() const {
    if (Gun* set = gun.Get())
        return set;
    return Object() ? Object()->GetComponentInChildren<Gun>() : nullptr;
}

float AIController::FightingRange() const {
    const Gun* weapon = FindGun();
    return std::max(sightDistance, weapon ? weapon->range : 0.0f);
}

double AIController::Now() const {
    return GetWorld().GameTime();
}

void AIController::Alert(engine::Vector3 enemyAt) {
    aware = true;
    lastKnown = enemyAt;
    if (tactic != Tactic::Unaware)
        return;
    tactic = Tactic::Fighting;
    readyAt = Now() + reactionTime * CharacterKitHooks::Skill().reaction;
    lastSeen = Now();
}

void AIController::TrackEnemy(const engine::SceneObject& enemy, bool sees) {
    const engine::Vector3 at = enemy.GetTransform().Position();
    const float dt = GetWorld().DeltaTime();
    if (enemyTracked && dt > 0) {
        const float measured = std::min((at - enemyWas).Flat().Magnitude() / dt, kMaxMeasuredSpeed);
        enemySpeed += (measured - enemySpeed) * std::min(1.0f, dt * kSpeedFollow);
    }
    enemyWas = at;
    enemyTracked = true;
    if (!sees)
        return;
    if (Now() - lastSeen > kLostSight)
        readyAt = std::max(readyAt, Now() + 0.5 * reactionTime * CharacterKitHooks::Skill().reaction);
    lastSeen = Now();
    lastKnown = at;
}

void AIController::StopMoving() {
    if (CharacterMotor* motor = GetComponent<CharacterMotor>())
        motor->SetMoveDirection({});
}

void AIController::Face(engine::Vector3 toward) {
    // About the vertical only: a soldier stays upright when the player is above him.
    toward = toward.Flat();
    if (toward.SqrMagnitude() >= 1e-8f)
        GetTransform().SetRotation(engine::Quaternion::LookRotation(toward));
}

bool AIController::WalkTo(engine::Vector3 point, float pace) {
    const engine::Vector3 way = (point - GetTransform().Position()).Flat();
    const float distance = way.Magnitude();
    if (distance <= kArrived) {
        StopMoving();
        return true;
    }
    if (CharacterMotor* motor = GetComponent<CharacterMotor>())
        motor->SetMoveDirection(way / distance * pace);
    Face(way);
    return false;
}

PatrolRoute* AIController::FindPatrol() {
    if (PatrolRoute* set = patrol.Get())
        return set;
    // Looked for again now and then until found: the level round a soldier may switch on
    // after he does.
    constexpr float kAtPost = 1.5f;
    constexpr double kLookAgain = 0.5;
    if (Now() < nextPatrolLook)
        return nullptr;
    nextPatrolLook = Now() + kLookAgain;
    patrol = PatrolRoute::At(GetWorld(), GetTransform().Position(), kAtPost);
    return patrol.Get();
}

void AIController::Patrol() {
    PatrolRoute* route = FindPatrol();
    if (!route) {
        StopMoving();
        return;
    }
    if (patrolWaitEnds >= 0) {
        StopMoving();
        if (Now() < patrolWaitEnds)
            return;
        patrolWaitEnds = -1;
        patrolStop = (patrolStop + 1) % route->Stops();
    }
    if (WalkTo(route->Stop(patrolStop), patrolPace))
        patrolWaitEnds = Now() + route->wait;
}

// With the limits 5 and 20, a distance of 25 walks forward, 3 backs away and 12 stands still. The
// direction passed on has length 1, so the motor moves at full speed.
void AIController::Keep(engine::Vector3 toEnemy) {
    CharacterMotor* motor = GetComponent<CharacterMotor>();
    if (!motor)
        return;
    const float distance = toEnemy.Magnitude();
    // A minimum above the maximum (a level's tuning) holds it at the minimum, not swinging.
    const float farthest = std::max(maxStandDistance, minStandDistance);
    if (distance > farthest) {
        motor->SetMoveDirection(toEnemy / distance);
    } else if (distance < minStandDistance && distance > 1e-4f) {
        // The small lower bound avoids dividing by zero when both stand on the same spot; the AI
        // then stays put.
        motor->SetMoveDirection(-toEnemy / distance);
    } else {
        motor->SetMoveDirection({});
    }
}

void AIController::Shoot(engine::SceneObject& enemy, const CombatSkill& skill) {
    Gun* weapon = FindGun();
    if (!weapon || !weapon->Ready())
        return;
    engine::Vector3 aimPoint = AimPointOn(enemy);
    const float distance = engine::Vector3::Distance(aimPoint, weapon->Origin());
    const float chance =
        HitChanceAt(distance, enemySpeed, skill, CharacterKitHooks::HealthLeft(enemy));
    if (engine::Random::Value() >= chance) {
        // A miss goes a little beside him, square to the line of fire, to a random side.
        engine::Vector3 along = (aimPoint - weapon->Origin()).Normalized();
        engine::Vector3 side = along.Cross(engine::Vector3::Up()).Normalized();
        if (side.SqrMagnitude() < 1e-8f)
            side = engine::Vector3::Right();
        if (engine::Random::Value() < 0.5f)
            side = -side;
        aimPoint += side * missOffset;
    }
    weapon->damageScale = skill.damage;
    const Gun::Shot shot = weapon->FireAt(aimPoint);
    if (burstShots <= 0 || (shot != Gun::Shot::Hit && shot != Gun::Shot::Missed))
        return;
    if (--burstLeft > 0)
        return;
    // The pause is part of its turn; then it lets the others waiting in before trying again.
    turnEnds = Now() + burstPause * Patience(skill);
    nextBurstAt = turnEnds;
    const float takeCover = coverChance * (1 - std::clamp(skill.aggression, 0.0f, 1.0f)) *
                            (hurt ? 1.5f : 1.0f);
    if (engine::Random::Value() < takeCover)
        GoForCover(enemy);
}

void AIController::ShootBurst(engine::SceneObject& enemy, const CombatSkill& skill) {
    if (Now() < readyAt)
        return;
    if (burstShots > 0) {
        if (Now() < nextBurstAt)
            return;
        if (burstLeft <= 0) {
            // One whose turn has just ended lets those waiting go first.
            const bool justHadTurn = Now() - turnEnds < kTurnSpread;
            if (ShootersAt(enemy) >= skill.shooters || (justHadTurn && OthersWaiting(enemy))) {
                waitingForTurn = true;
                nextBurstAt = Now() + kTurnSpread * (0.25 + engine::Random::Value());
                return;
            }
            waitingForTurn = false;
            burstLeft = burstShots;
        }
    }
    Shoot(enemy, skill);
}

bool AIController::HoldsTurn() const {
    return burstLeft > 0 || (Object() && Now() < turnEnds);
}

void AIController::EndTurn() {
    burstLeft = 0;
    turnEnds = 0;
    waitingForTurn = false;
}

template <class Counts>
int AIController::CountRivals(const engine::SceneObject& enemy, Counts counts) const {
    int found = 0;
    for (const AIController* other : GetWorld().FindComponents<AIController>()) {
        if (other == this || !other->Enabled() || other->Enemy() != &enemy)
            continue;
        if (const auto* motor = other->GetComponent<CharacterMotor>(); motor && !motor->IsAlive())
            continue;
        found += counts(*other) ? 1 : 0;
    }
    return found;
}

bool AIController::OthersWaiting(const engine::SceneObject& enemy) const {
    return CountRivals(enemy, [](const AIController& other) { return other.waitingForTurn; }) > 0;
}

int AIController::ShootersAt(const engine::SceneObject& enemy) const {
    return CountRivals(enemy, [](const AIController& other) { return other.HoldsTurn(); });
}

void AIController::ReleaseCover() {
    if (auto* point = cover.Get() ? cover.Get()->GetComponent<CoverPoint>() : nullptr;
        point && point->holder.Get() == Object()) {
        point->holder = nullptr;
    }
    cover = nullptr;
    inCover = false;
}

engine::Vector3 AIController::AimPointOn(const engine::SceneObject& enemy) const {
    return enemy.GetTransform().Position() + engine::Vector3::Up() * aimHeight;
}

CoverFinder::Query AIController::CoverQuery(const engine::SceneObject& enemy) const {
    return {GetWorld(), *Object(), enemy, AimPointOn(enemy), eyeHeight,
            static_cast<uint32_t>(sightMask)};
}

void AIController::Claim(CoverPoint& point) {
    ReleaseCover();
    point.holder = Object();
    cover = point.Object();
    destination = point.GetTransform().Position();
}

void AIController::GoForCover(engine::SceneObject& enemy) {
    CoverPoint* point = CoverFinder::Hide(CoverQuery(enemy), coverReach);
    if (!point)
        return;
    Claim(*point);
    tactic = Tactic::TakingCover;
    tacticEnds = Now() + kGiveUpWalk;
    EndTurn();
}

void AIController::HoldCover(engine::SceneObject& enemy, bool sees, const CombatSkill& skill) {
    const engine::Vector3 toEnemy = enemy.GetTransform().Position() - GetTransform().Position();
    if (!inCover) {
        if (WalkTo(destination)) {
            inCover = true;
            tacticEnds = Now() + coverTime * Patience(skill);
        } else if (Now() >= tacticEnds) {
            ReleaseCover();
            tactic = Tactic::Fighting;
        }
        return;
    }
    StopMoving();
    Face(toEnemy);
    // He found a way to see it: it answers from where it is.
    if (sees)
        ShootBurst(enemy, skill);
    if (Now() >= tacticEnds) {
        ReleaseCover();
        tactic = Tactic::Fighting;
        outOfSightSince = Now();
    }
}

void AIController::StartFlank(engine::SceneObject& enemy) {
    if (CoverPoint* point = CoverFinder::Flank(CoverQuery(enemy), flankReach, kFlankTurn)) {
        Claim(*point);
    } else {
        ReleaseCover();
        // No place round him: beside where he was, to a random side.
        const engine::Vector3 toHim = (lastKnown - GetTransform().Position()).Flat().Normalized();
        engine::Vector3 side = toHim.Cross(engine::Vector3::Up());
        if (engine::Random::Value() < 0.5f)
            side = -side;
        destination = lastKnown + side * kFlankStep;
    }
    tactic = Tactic::Flanking;
    tacticEnds = Now() + kGiveUpWalk;
    EndTurn();
}

void AIController::Flank(bool sees) {
    if (sees || WalkTo(destination) || Now() >= tacticEnds) {
        tactic = Tactic::Fighting;
        outOfSightSince = Now();
    }
}

void AIController::Fight(engine::SceneObject& enemy, bool sees, const CombatSkill& skill) {
    const engine::Vector3 toEnemy =
        (enemy.GetTransform().Position() - GetTransform().Position()).Flat();
    if (sees) {
        outOfSightSince = -1;
        Face(toEnemy);
        Keep(toEnemy);
        ShootBurst(enemy, skill);
        return;
    }
    EndTurn();  // a burst ends when he is out of sight
    if (outOfSightSince < 0)
        outOfSightSince = Now();
    if (Now() - outOfSightSince >= flankAfter * Patience(skill)) {
        StartFlank(enemy);
        return;
    }
    // Press on to where he was last seen, to see him again.
    Face(lastKnown - GetTransform().Position());
    if (engine::Vector3::FlatDistance(lastKnown, GetTransform().Position()) > minStandDistance) {
        WalkTo(lastKnown);
        Face(lastKnown - GetTransform().Position());
    } else {
        Keep(toEnemy);
    }
}

void AIController::Update() {
    if (CharacterKitHooks::Paused())
        return;
    if (const CharacterMotor* motor = GetComponent<CharacterMotor>(); motor && !motor->IsAlive()) {
        ReleaseCover();
        return;
    }
    engine::SceneObject* enemy = Enemy();
    if (!enemy || enemy == Object()) {
        StopMoving();
        return;
    }

    const engine::Vector3 enemyAt = enemy->GetTransform().Position();
    const engine::Vector3 toEnemy = enemyAt - GetTransform().Position();
    const float distance = toEnemy.Magnitude();
    const bool clear = CanSee(*enemy);
    // Sight distance is how far it spots him; once it knows of him it fights as far as its
    // gun reaches.
    const bool spots = clear && distance <= sightDistance;
    const bool sees = clear && distance <= FightingRange();
    if (alertPending || (!aware && (distance <= noticeDistance || (spots && InView(toEnemy))))) {
        alertPending = false;
        Alert(enemyAt);
    }
    if (!aware) {
        Patrol();
        return;
    }
    // Aware, it follows him wherever it has a clear view, even beyond its firing sight.
    TrackEnemy(*enemy, clear);

    const CombatSkill skill = CharacterKitHooks::Skill();
    switch (tactic) {
        case Tactic::TakingCover:
            HoldCover(*enemy, sees, skill);
            break;
        case Tactic::Flanking:
            Flank(sees);
            break;
        default:
            Fight(*enemy, sees, skill);
            break;
    }
}

void AIController::OnDisabled() {
    StopMoving();
    ReleaseCover();
}

void AIController::Register() {
    engine::TypeRegistry::Register<AIController>("AIController")
        .Field("sightDistance", &AIController::sightDistance)
        .Field("noticeDistance", &AIController::noticeDistance)
        .Field("friendHurtDistance", &AIController::friendHurtDistance)
        .Field("minStandDistance", &AIController::minStandDistance)
        .Field("maxStandDistance", &AIController::maxStandDistance)
        .Field("target", &AIController::target)
        .Field("gun", &AIController::gun)
        .Field("hitChance", &AIController::hitChance)
        .Field("missOffset", &AIController::missOffset)
        .Field("accurateRange", &AIController::accurateRange)
        .Field("movingTargetPenalty", &AIController::movingTargetPenalty)
        .Field("fastTarget", &AIController::fastTarget)
        .Field("eyeHeight", &AIController::eyeHeight)
        .Field("aimHeight", &AIController::aimHeight)
        .Field("sightMask", &AIController::sightMask)
        .Field("sightAngle", &AIController::sightAngle)
        .Field("hearingDistance", &AIController::hearingDistance)
        .Field("reactionTime", &AIController::reactionTime)
        .Field("burstShots", &AIController::burstShots)
        .Field("burstPause", &AIController::burstPause)
        .Field("coverReach", &AIController::coverReach)
        .Field("coverTime", &AIController::coverTime)
        .Field("coverChance", &AIController::coverChance)
        .Field("flankAfter", &AIController::flankAfter)
        .Field("flankReach", &AIController::flankReach)
        .Field("patrol", &AIController::patrol)
        .Field("patrolPace", &AIController::patrolPace)
        .Handler("Isaware_active", &AIController::Isaware_active)
        .Message("OnHit", &AIController::OnHit);
}
