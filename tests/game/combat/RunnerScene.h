#pragma once

// A small world for the runner, deer, checkpoint and camera tests: the game's types
// registered, physics installed, a fresh preference store, and helpers to place objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Trace.h"
#include "game/GameTypes.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/GameTestReset.h"
#include "tests/support/LogCount.h"

namespace combat_test {

using engine::test::LogCount;

class RunnerScene : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::test::ResetGameProcessState(folder.Path());
        RegisterGameTypes();
        world = std::make_unique<engine::World>();
        engine::PhysicsWorld::Install(*world);
    }

    void TearDown() override {
        world.reset();
        engine::PrefStore::ResetForTests();
        engine::TypeRegistry::ResetStatics();
    }

    /// Starts again with an empty world (cases of a table).
    void NewWorld() {
        world.reset();
        engine::DebugLog::Clear();
        world = std::make_unique<engine::World>();
        engine::PhysicsWorld::Install(*world);
    }

    engine::SceneObject* Make(const std::string& name, engine::Vector3 position = {},
                              engine::SceneObject* parent = nullptr, bool active = true) {
        engine::SceneObject* object = world->CreateObject(name, parent);
        object->GetTransform().SetPosition(position);
        object->SetActive(active);
        return object;
    }

    void Frames(int count) { engine::test::Step(*world, count); }
    void Seconds(double seconds) { engine::test::StepSeconds(*world, seconds); }

    engine::test::TempFolder folder;
    std::unique_ptr<engine::World> world;
};

}  // namespace combat_test
