/*
 * Provides the worlds that the mission tests run in, built in code. One fixture resets the
 * process-wide state around each test and owns the World; the one derived from it adds a rifleman
 * template and, on request, the whole set of mission objects. A test composes its levels with the
 * small factory helpers and passes them to Build, which wires the scene and runs its first frame.
 * It then advances objectives and waits for the fader before it looks at the result. The object
 * pointers do not own anything and are valid only as long as the current World.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/VignetteAndChromaticAberration.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/mission/KQ27_Mission_Handler.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/state/Game_Mode.h"
#include "game/state/GlobalScripts.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/ThirdPersonCamera.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/GameTestReset.h"
#include "tests/support/LogCount.h"

namespace mission_test {

using engine::test::LogCount;

using engine::SceneObject;
using engine::Vector3;

/// Log entries that start with `prefix`, in order.
inline std::vector<std::string> LogStartingWith(std::string_view prefix) {
    // The entries are copied, so the result stays usable when the log grows or is cleared.
    std::vector<std::string> found;
    for (const std::string& entry : engine::DebugLog::Entries()) {
        if (entry.starts_with(prefix))
            found.push_back(entry);
    }
    return found;
}

/// Engine errors reported so far that mention `about`.
inline std::vector<std::string> ErrorsAbout(std::string_view about) {
    std::vector<std::string> found;
    for (const auto& entry : engine::Trace::Entries()) {
        // The lookup falls back to an empty string, so an entry without a kind is skipped like one
        // of another kind.
        if (entry.value("kind", "") != "error")
            continue;
        const std::string what = entry.value("what", "");
        if (what.find(about) != std::string::npos)
            found.push_back(what);
    }
    return found;
}

/// A fresh World with the game's types and statics reset, and a fresh store.
class MissionWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Types are registered and state is reset before the World is made, so that nothing in it
        // starts from the values of an earlier test.
        RegisterGameTypes();
        engine::test::ResetGameProcessState(home.Path());
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // The World goes first, so its objects are gone before the statics and the store they may
        // use are reset.
        world.reset();
        engine::TypeRegistry::ResetStatics();
        engine::PrefStore::ResetForTests();
    }

    // Declared before the World and so destroyed after it, which keeps the folder in place while
    // objects are still being torn down.
    engine::test::TempFolder home;
    std::unique_ptr<engine::World> world;
};

/// The objects the objective handler works with, built in code: the mission
/// system (both handlers), the controller with its next control, the player
/// (motor with four weapons, animator), the camera rig, the main camera's
/// vignette, the fader and the banner, and a rifleman template.
class ObjectivesTest : public MissionWorldTest {
  protected:
    // Set on the template, so a test can compare a spawned copy's maxStandDistance with the value
    // it came from.
    static constexpr float kTemplateMaxStand = 33;
    // An index into the player's weapons. Build makes four, so it must stay between 0 and 3.
    static constexpr int32_t kHeldWeapon = 2;

    void SetUp() override {
        MissionWorldTest::SetUp();
        // The template and the props parent are made here and not in Build, because tests call
        // Spawned and Place to compose their levels before Build runs.
        rifle = world->CreateTemplate("Rifleman");
        rifle->SetTag("Enemy");
        auto* ai = rifle->AddComponent<AIController>();
        ai->maxStandDistance = kTemplateMaxStand;
        ai->sightDistance = 99;
        props = world->CreateObject("Props");
    }

    /// A placed object (inactive unless said) under "Props".
    SceneObject* Place(const std::string& name, bool active = false, Vector3 at = {}) {
        SceneObject* object = world->CreateObject(name, props);
        object->GetTransform().SetPosition(at);
        object->SetActive(active);
        return object;
    }
    /// An entry that spawns a rifleman at a new spawn point `at`.
    AssociatedObject Spawned(bool disableOnNext = true, Vector3 at = {}) {
        AssociatedObject entry;
        entry.DisableOnNext = disableOnNext;
        entry.Prefab.object = rifle;
        // Each call adds its own spawn point, so entries share the template but never the place.
        // The points all have the same name, so reach them through their entry and not by name.
        entry.AObject = Place("SpawnPoint", true, at);
        return entry;
    }
    // No prefab is set, so the entry stands for the object itself and not for a copy to be spawned
    // at it.
    static AssociatedObject Placed(SceneObject* object, bool disableOnNext = true) {
        AssociatedObject entry;
        entry.DisableOnNext = disableOnNext;
        entry.AObject = object;
        return entry;
    }
    static Objective Make(ObjectiveTypes type, std::vector<AssociatedObject> objects = {}) {
        Objective objective;
        objective.type = type;
        objective.AsociatedObjects = std::move(objects);
        return objective;
    }
    /// `count` levels of one Secure objective each.
    static std::vector<Level> Filler(size_t count) {
        std::vector<Level> levels(count);
        for (Level& level : levels) level.All = {Make(ObjectiveTypes::Secure)};
        return levels;
    }

    /// Builds the scene at `levelIndex` and runs its first frame (the starts);
    /// `more` adds objects inside the same build.
    void Build(std::vector<Level> levels, int32_t levelIndex, std::vector<int32_t> order = {},
               const std::function<void()>& more = {}) {
        // Must be set before the first frame, because the components read it when they start. It
        // is a play position, which `order` maps to an entry of `levels`.
        GlobalScripts::CurrLevelIndex = levelIndex;
        // Without an order the levels are played as authored: three levels give 0, 1, 2.
        if (order.empty()) {
            for (size_t i = 0; i < levels.size(); ++i) order.push_back(static_cast<int32_t>(i));
        }
        // Components are added and their fields filled between BeginBuild and EndBuild, so they
        // find everything wired when their starts run in the step at the end.
        world->BeginBuild();
        SceneObject* ui = world->CreateObject("UI");
        ui->SetTag("UI");
        continueBtn = world->CreateObject("Next");
        controller = ui->AddComponent<Kq27_Game_Controller>();
        controller->ContinueBtn = continueBtn;

        SceneObject* mainCamera = world->CreateObject("MainCamera");
        mainCamera->SetTag("MainCamera");
        vignette = mainCamera->AddComponent<engine::VignetteAndChromaticAberration>();
        // The vignette, the fader and the banner begin switched off, so a test can tell when the
        // mission code turns them on.
        vignette->SetEnabled(false);
        SceneObject* rig = world->CreateObject("PlayerCamRig");
        camera = rig->AddComponent<ThirdPersonCamera>();

        player = world->CreateObject("Player");
        player->SetTag("Player");
        motor = player->AddComponent<CharacterMotor>();
        for (int i = 0; i < 4; ++i) {
            motor->weapons.push_back(world->CreateObject("Weapon" + std::to_string(i), player));
        }
        motor->currentWeapon = kHeldWeapon;
        animator = player->AddComponent<engine::Animator>();

        SceneObject* faderObject = world->CreateObject("Fader");
        fader = faderObject->AddComponent<engine::Image>();
        fader->color = {0, 0, 0, 0};
        faderObject->SetActive(false);
        SceneObject* bannerObject = world->CreateObject("Banner");
        // The text sits on a child of the banner object. Hiding the banner switches off the
        // parent, so the child's own active flag says nothing about whether the banner shows.
        banner = world->CreateObject("BannerText", bannerObject)->AddComponent<engine::Text>();
        bannerObject->SetActive(false);
        SceneObject* killed = world->CreateObject("Killed");
        killedText = killed->AddComponent<engine::Text>();
        totalText = world->CreateObject("Total")->AddComponent<engine::Text>();

        SceneObject* system = world->CreateObject("MissionSystem");
        mission = system->AddComponent<KQ27_Mission_Handler>();
        objectives = system->AddComponent<Pexari_ObjectiveHandler>();
        mission->MH = objectives;
        mission->Player = player;
        mission->MCamera = rig;
        // These lists run parallel to the levels, with one entry per level. The numbers in the
        // names are authored indices, so they still tell which level an object belongs to under
        // another order.
        for (size_t i = 0; i < levels.size(); ++i) {
            mission->IntroLevels.push_back(Place("Intro" + std::to_string(i)));
            mission->EnemyinLevels.push_back(Place("Enemies" + std::to_string(i)));
            mission->Levels.push_back("Statement " + std::to_string(i));
            controller->Levels.push_back(Place("World" + std::to_string(i)));
            controller->Descs.push_back("Premise " + std::to_string(i));
        }
        // `levels` and `order` are given away here, so the loop above, which needs the level
        // count, has to come first.
        objectives->AllObjectives = std::move(levels);
        objectives->LevelsOrder = std::move(order);
        objectives->toFade = fader;
        objectives->lastcheckpointtext = banner;
        objectives->TargetText = killedText;
        objectives->Total_EnemyText = totalText;
        // Runs last, so the callback can use the members set above, and its objects still take
        // part in the same first frame.
        if (more)
            more();
        world->EndBuild();
        engine::test::Step(*world);
    }

    // Reads the fader object's active flag and not its colour, so a transparent but active fader
    // still counts as fading.
    bool Fading() const { return fader->Object()->ActiveSelf(); }
    /// Steps until the fader has uncovered the screen again.
    void SettleFade() {
        // The limit keeps a stuck transition from stepping for ever. A failed ASSERT leaves only
        // this helper, so the calling test carries on with its own checks.
        ASSERT_TRUE(engine::test::StepUntil(
            *world, [&] { return !Fading(); }, 3000))
            << "the transition never ended";
    }
    void AdvanceAndSettle() {
        // Progressed sets off the move to the next objective behind the fader. Waiting here lets
        // callers check the state once the screen is uncovered, not halfway through.
        objectives->Progressed();
        SettleFade();
    }

    AssociatedObject& Entry(size_t objective, size_t entry) {
        // Looks in the handler's own list, because the levels passed to Build were moved there.
        // Using at() makes a wrong index throw instead of reading past the end. The reference is
        // good only while those lists are not resized.
        return objectives->AllObjectives.at(static_cast<size_t>(objectives->currentLevel))
            .All.at(objective)
            .AsociatedObjects.at(entry);
    }
    AIController* CopyAi(size_t objective, size_t entry) {
        // Null while the entry has no spawned copy, so a test must check the result before using
        // it.
        SceneObject* copy = Entry(objective, entry).Instanced.Get();
        return copy ? copy->GetComponent<AIController>() : nullptr;
    }

    // The template and the props parent are set in SetUp, the other pointers only in Build; until
    // then they are null.
    SceneObject* rifle = nullptr;
    SceneObject* props = nullptr;
    SceneObject* player = nullptr;
    SceneObject* continueBtn = nullptr;
    CharacterMotor* motor = nullptr;
    engine::Animator* animator = nullptr;
    ThirdPersonCamera* camera = nullptr;
    engine::VignetteAndChromaticAberration* vignette = nullptr;
    engine::Image* fader = nullptr;
    engine::Text* banner = nullptr;
    engine::Text* killedText = nullptr;
    engine::Text* totalText = nullptr;
    Kq27_Game_Controller* controller = nullptr;
    KQ27_Mission_Handler* mission = nullptr;
    Pexari_ObjectiveHandler* objectives = nullptr;
};

}  // namespace mission_test
