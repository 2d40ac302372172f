#pragma once

// The world the damage, health and destruction tests share: game types registered,
// physics installed, logs, trace and statics fresh; helpers to build small scenes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Trace.h"
#include "game/GameTypes.h"
#include "game/combat/Drulani_RocketColisionChecker.h"
#include "game/mission/Level.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/GameTestReset.h"
#include "tests/support/LogCount.h"

namespace combat_test {

using engine::test::LogCount;

class DamageTestWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::test::ResetGameProcessState(folder.Path());
        RegisterGameTypes();
        engine::Random::Seed(7);
        world = std::make_unique<engine::World>();
        engine::PhysicsWorld::Install(*world);
    }

    void TearDown() override {
        world.reset();
        engine::PrefStore::ResetForTests();
        engine::Application::ResetForTests();
        engine::TypeRegistry::ResetStatics();
    }

    engine::SceneObject* Make(const std::string& name, std::string_view tag = {},
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject* object = world->CreateObject(name, parent);
        if (!tag.empty())
            object->SetTag(std::string(tag));
        return object;
    }

    /// The "UI" object with the audio source explosions sound on.
    engine::SceneObject* MakeSoundObject() {
        engine::SceneObject* ui = Make("HUD", "UI");
        ui->AddComponent<engine::AudioSource>();
        return ui;
    }

    /// A destruction hub tagged `tag` whose explosion template is "Boom".
    Drulani_RocketColisionChecker* MakeHub(std::string_view tag) {
        if (!boom) {
            boom = world->CreateTemplate("Boom");
        }
        auto* hub = Make(std::string("Hub_") + std::string(tag), tag)
                        ->AddComponent<Drulani_RocketColisionChecker>();
        hub->bulletCarExplosion.object = boom;
        hub->expsound.AssignName("boom");
        return hub;
    }

    /// A real objective handler whose every level has `objectives` Secure objectives, so
    /// each Progressed() is one step of `Progress`.
    Pexari_ObjectiveHandler* MakeObjectives(int objectives = 3) {
        engine::SceneObject* system = Make("MissionSystem");
        system->SetActive(false);  // fields first, then creation
        auto* handler = system->AddComponent<Pexari_ObjectiveHandler>();
        for (int32_t i = 0; i < 10; ++i) {
            Level level;
            level.All.resize(static_cast<size_t>(objectives));
            handler->AllObjectives.push_back(level);
            handler->LevelsOrder.push_back(i);
        }
        system->SetActive(true);
        return handler;
    }

    /// Explosion copies in the scene (each destruction leaves one).
    int Explosions() const {
        int count = 0;
        world->ForEachObject([&](engine::SceneObject& o) { count += o.Name() == "Boom"; }, false);
        return count;
    }

    void Frames(int count) { engine::test::Step(*world, count); }
    void Seconds(double seconds) { engine::test::StepSeconds(*world, seconds); }

    static int TraceCount(std::string_view kind, std::string_view call,
                          std::string_view clip = {}) {
        int count = 0;
        for (const auto& entry : engine::Trace::Entries()) {
            if (entry.value("kind", "") != kind || entry.value("call", "") != call)
                continue;
            if (!clip.empty() && entry.value("clip", "") != clip)
                continue;
            ++count;
        }
        return count;
    }

    engine::test::TempFolder folder;
    std::unique_ptr<engine::World> world;
    engine::SceneObject* boom = nullptr;
};

}  // namespace combat_test
