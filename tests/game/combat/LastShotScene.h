#pragma once

// Small combat scenes built in code for the gun step and last-shot tests: a
// player with the kit's gun, characters dressed as the level's soldiers, and
// the game's types and statics fresh per test with physics installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Trace.h"
#include "game/GameTypes.h"
#include "game/combat/Selvari_CharacterHealth.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/Gun.h"
#include "kit/character/PlayerController.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/GameTestReset.h"
#include "tests/support/LogCount.h"

namespace combat_test {

using engine::test::LogCount;

using engine::SceneObject;
using engine::Vector3;

class CombatTest : public ::testing::Test {
  protected:
    static constexpr float kGunDamage = 10;

    void SetUp() override {
        RegisterGameTypes();
        engine::test::ResetGameProcessState(home.Path());
        world = std::make_unique<engine::World>();
        engine::PhysicsWorld::Install(*world);
    }
    void TearDown() override {
        world.reset();
        engine::TypeRegistry::ResetStatics();
        engine::PrefStore::ResetForTests();
    }

    /// A standing character's body: a capsule from the feet to 1.8 m.
    static void AddBody(SceneObject& object) {
        auto* capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        capsule->characterBody = true;
    }
    /// A soldier as the levels have them: body, motor, AI when `ai`, and health.
    static Selvari_CharacterHealth* Dress(SceneObject& object, std::string tag, float health,
                                          bool ai = true) {
        object.SetTag(std::move(tag));
        AddBody(object);
        // Standing soldiers: the shot's geometry must not drift while the AI keeps its distance.
        object.AddComponent<CharacterMotor>()->moveSpeed = 0;
        if (ai)
            object.AddComponent<AIController>()->sightDistance = 0;
        auto* life = object.AddComponent<Selvari_CharacterHealth>();
        life->Health = life->MaxHealth = health;
        return life;
    }
    SceneObject* Character(const std::string& name, std::string tag, Vector3 at, float health,
                           bool ai = true) {
        SceneObject* object = world->CreateObject(name);
        object->GetTransform().SetPosition(at);
        Dress(*object, std::move(tag), health, ai);
        return object;
    }
    /// The player at the origin facing +z, the gun on its child "Rifle".
    void MakePlayer() {
        player = world->CreateObject("PlayerSoldier");
        player->SetTag("Player");
        AddBody(*player);
        player->AddComponent<PlayerController>();
        player->AddComponent<CharacterMotor>();
        gun = world->CreateObject("Rifle", player)->AddComponent<Gun>();
        gun->damage = kGunDamage;
        gun->fireRate = 60;
    }
    /// The middle of the first collider of `target`, where a scenario's shot aims.
    static Vector3 AimPoint(const SceneObject& target) {
        return target.GetComponent<engine::Collider>()->WorldShape().center;
    }
    Gun::Shot ShootAt(const SceneObject& target) { return gun->FireAt(AimPoint(target)); }

    engine::test::TempFolder home;
    std::unique_ptr<engine::World> world;
    SceneObject* player = nullptr;
    Gun* gun = nullptr;
};

}  // namespace combat_test
