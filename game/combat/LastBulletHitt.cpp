#include "game/combat/LastBulletHitt.h"

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/PhysicsEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/DebugLog.h"
#include "game/combat/Bullet_Anim.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"

namespace {

constexpr std::string_view kEnemyTag = "Enemy";

// A fallen enemy keeps his tag until his body is gone; the bullet passing him
// must not end the flight, or the last one would never die.
engine::SceneObject* EnemyOrNull(const engine::ObjectRef& ref) {
    engine::SceneObject* object = ref.Get();
    if (!object || !object->CompareTag(kEnemyTag) || !object->GetComponent<AIController>())
        return nullptr;
    const auto* motor = object->GetComponent<CharacterMotor>();
    return motor && !motor->IsAlive() ? nullptr : object;
}

}  // namespace

void LastBulletHitt::OnContactEnter(const engine::ContactEvent& contact) {
    // The enemy's collider may sit on him or on a part that moves with his body.
    engine::SceneObject* enemy = EnemyOrNull(contact.otherObject);
    if (!enemy)
        enemy = EnemyOrNull(contact.otherBodyObject);
    if (enemy)
        Arrive(*enemy, contact.point);
}

void LastBulletHitt::Arrive(engine::SceneObject& enemy, engine::Vector3 point) {
    engine::SceneObject* rig = bulletcam.Get();
    if (rig) {
        if (auto* flight = rig->GetComponent<Bullet_Anim>())
            flight->SetEnabled(false);
    }
    if (auto* health = enemy.GetComponent<Selvari_CharacterHealth>()) {
        health->lastbullethitt();
        if (engine::SceneObject* bar = health->bar.Get())
            bar->SetActive(false);
    }
    if (rig) {
        if (auto* sound = rig->GetComponent<engine::AudioSource>())
            sound->Play();
    }
    // The kit's motor has no aim bones: the burst sticks to the enemy himself.
    if (const engine::SceneObject* blood = bloodd.Get()) {
        if (engine::SceneObject* copy =
                GetWorld().Spawn(*blood, point, engine::Quaternion::Identity())) {
            copy->SetParent(&enemy, true);
        }
    }
    engine::DebugLog::Log("Hittt buttle To Bottle");
    Object()->SetActive(false);
}

void LastBulletHitt::Register() {
    engine::TypeRegistry::Register<LastBulletHitt>("LastBulletHitt")
        .Field("bulletcam", &LastBulletHitt::bulletcam)
        .Field("bloodd", &LastBulletHitt::bloodd)
        .Field("Brendr1", &LastBulletHitt::Brendr1)
        .Field("Brendr2", &LastBulletHitt::Brendr2)
        .Field("ObjConn", &LastBulletHitt::ObjConn);
}
