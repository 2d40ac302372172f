#include "game/combat/GunHitStep.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/DebugLog.h"
#include "game/combat/CharterScript.h"
#include "game/combat/DamageManager.h"
#include "game/combat/Objectscontt.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "game/mission/MissionTally.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/state/SceneObjects.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/GunHooks.h"
#include "kit/character/HitRecord.h"
#include "kit/character/ThirdPersonCamera.h"

namespace {

constexpr std::string_view kEnemyTag = "Enemy";
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kExplosiveTag = "explosive";
constexpr std::string_view kRigsTag = "objconn";
// Compared with the health before the shot; the record's damage plays no part. 100 still
// qualifies, 101 gets a plain hit.
constexpr float kLastShotHealth = 100;
constexpr float kBulletTimeScale = 0.1f;

}  // namespace

void GunHitStep::Install() {
    GunHooks::hitStep = &GunHitStep::Run;
}

void GunHitStep::Run(Gun& gun, engine::SceneObject& struck, const HitRecord& record) {
    auto* health = struck.GetComponent<Selvari_CharacterHealth>();
    AIController* ai = struck.GetComponent<AIController>();
    CountPlayerHit(gun, struck);
    if (!ai) {
        Gun::SendHit(struck, record);
        if (health)
            engine::DebugLog::Log("Onhittt");
        return;
    }

    if (health && health->ActiveColl)
        health->ActiveColl->SetActive(true);
    engine::DebugLog::Log("Onhittt");

    // The handler is absent outside mission play: every shot is then an ordinary one.
    const Pexari_ObjectiveHandler* objectives = Pexari_ObjectiveHandler::instance;
    if (!objectives || objectives->Enemies != 1) {
        Gun::SendHit(struck, record);
        if (health)
            engine::DebugLog::Log("Onhittt");
        return;
    }

    if (struck.CompareTag(kEnemyTag)) {
        // Without a health to end on, or on a body that fell earlier and still lies there,
        // the bullet camera could never finish: a plain hit.
        const auto* motor = struck.GetComponent<CharacterMotor>();
        const bool fallen = motor && !motor->IsAlive();
        if (!health || health->Health > kLastShotHealth || fallen) {
            Gun::SendHit(struck, record);
        } else {
            StartLastShot(gun, struck, *ai, record);
        }
    }
    if (struck.CompareTag(kExplosiveTag))
        Gun::SendHit(struck, record);
}

void GunHitStep::CountPlayerHit(const Gun& gun, const engine::SceneObject& struck) {
    const engine::SceneObject* by = gun.Holder();
    if (!by || !by->CompareTag(kPlayerTag))
        return;
    // A target is what takes damage: a character, a vehicle or post, an explosive.
    if (struck.GetComponent<Selvari_CharacterHealth>() || struck.GetComponent<AIController>() ||
        struck.GetComponent<DamageManager>() || struck.CompareTag(kExplosiveTag)) {
        MissionTally::NoteHit();
    }
}

void GunHitStep::StartLastShot(const Gun& gun, engine::SceneObject& enemy, AIController& ai,
                               const HitRecord& record) {
    // Both the AI and the path runner have to stop, or the enemy could walk away from the bullet
    // flying at him.
    ai.SetEnabled(false);
    if (CharterScript* runner = CharterScript::FindOn(enemy))
        runner->SetEnabled(false);

    engine::World& world = enemy.GetWorld();
    if (const engine::SceneObject* marker = gun.hitposs.Get()) {
        if (engine::SceneObject* copy =
                world.Spawn(*marker, record.point, engine::Quaternion::Identity())) {
            // Parented to the enemy so that the mark stays on his body.
            copy->SetParent(&enemy, true);
        }
    }

    if (engine::SceneObject* rigs = world.FindWithTag(kRigsTag)) {
        if (const auto* cams = rigs->GetComponent<Objectscontt>()) {
            SetActive(cams->Mcam, false);
            if (engine::SceneObject* mcam = cams->Mcam.Get()) {
                if (const auto* follow = mcam->GetComponent<ThirdPersonCamera>())
                    SetActive(follow->aimImage, false);
            }
            SetActive(cams->Bulletcam, true);
            SetActive(cams->playerr, true);
        }
    }

    // Time stays at a tenth, one game second lasting ten real ones, until lastbullethitt sets the
    // scale back to 1.
    world.SetTimeScale(kBulletTimeScale);
    engine::DebugLog::Log("last Firee");
}
