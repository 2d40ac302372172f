#pragma once

// The kit's AI in a fight: a small world to stage one in.

#include <string>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/HitRecord.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {

// Counts the hits its object receives.
class HitCounter : public Behaviour {
  public:
    int hits = 0;
    float damage = 0;
    void OnHit(const HitRecord& hit) {
        ++hits;
        damage += hit.damage;
    }
    static void Register() {
        TypeRegistry::Register<HitCounter>("AIFightTestHitCounter")
            .Message("OnHit", &HitCounter::OnHit);
    }
};

/// A flat world with physics: the player, soldiers with motors and AI, guns and walls.
class AIFightTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        HitCounter::Register();
        PhysicsWorld::Install(*world);
        Random::Seed(7);
    }

    // The player stands at `at` with a body the AI's aim point (1.2 up) is inside.
    SceneObject* MakePlayer(Vector3 at) {
        SceneObject* player = world->CreateObject("Hero");
        player->SetTag("Player");
        player->GetTransform().SetPosition(at);
        auto* body = player->AddComponent<SphereCollider>();
        body->SetCenter({0, 1.2f, 0});
        body->SetRadius(0.5f);
        player->AddComponent<HitCounter>();
        return player;
    }
    // It looks along `facing` (towards the player at +x in most cases).
    AIController* MakeSoldier(const std::string& name, Vector3 at, Vector3 facing = {1, 0, 0}) {
        SceneObject* soldier = world->CreateObject(name);
        soldier->GetTransform().SetPosition(at);
        soldier->GetTransform().SetRotation(Quaternion::LookRotation(facing));
        soldier->AddComponent<CharacterMotor>();
        auto* ai = soldier->AddComponent<AIController>();
        ai->sightDistance = 25;
        ai->noticeDistance = 10;
        ai->friendHurtDistance = 10;
        return ai;
    }
    // A gun it fires as soon as it knows of him, at the gun's own rate (no bursts).
    Gun* GiveGun(AIController* ai, float fireRate, float hitChance) {
        Gun* gun = world->CreateObject("Rifle", ai->Object())->AddComponent<Gun>();
        gun->fireRate = fireRate;
        gun->aimHeight = 1.2f;
        ai->hitChance = hitChance;
        ai->reactionTime = 0;
        ai->burstShots = 0;
        return gun;
    }
    // A wall across the x axis at `x`, 3 m high and `width` wide, centred on z = `z`.
    void Wall(float x, float width = 3, float z = 0) {
        SceneObject* wall = world->CreateObject("Wall");
        wall->GetTransform().SetPosition({x, 1.5f, z});
        wall->AddComponent<BoxCollider>()->SetSize({0.2f, 3, width});
    }
};

}  // namespace engine::test
