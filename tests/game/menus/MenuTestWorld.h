/*
 * Gives a menu test a world of its own and turns the process-wide trace into short lists that can
 * be compared. SetUp clears the shared state, registers the game types and fills the build list
 * with empty scenes; Load then supplies a real builder for one name and runs a frame. Trace
 * entries pile up as handlers run, so a test that wants just the effect of one press clears the
 * trace before it. TearDown drops the world first and then resets the services.
 */
#pragma once

// The world of the menu tests: scenes built in code, a fresh store, the trace and the log, and
// small readers for what the menus leave in them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/ads/AdIDs.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/GameTestReset.h"
#include "tests/support/LogCount.h"
#include "tests/support/ScriptedSceneSource.h"

namespace menus_test {

using engine::test::LogCount;

// A recognisable value that lets a test tell the selection interstitial from the other ad units.
inline constexpr const char* kSelectionUnit = "inter-selection-0001";

// A derived fixture that overrides SetUp or TearDown has to call the versions here: its own setup
// goes after the base one, its own cleanup before.
class MenuWorld : public ::testing::Test {
  protected:
    // The reset comes first so that the type registration and the ad unit set after it are still
    // in place when the test begins.
    void SetUp() override {
        engine::test::ResetGameProcessState(folder.Path());
        RegisterGameTypes();
        VeyAdSdk::AdIDs::_interstitialOnSelectionId = kSelectionUnit;
        world = std::make_unique<engine::World>();
        world->SetBuildList({"Start",    "Main_Menu", "Title",    "Game_Play", "Truck1",
                             "Truck2",   "Truck3",    "Truck4",   "Heli1",     "Heli2",
                             "Heli3",    "Heli4",     "jet1",     "jet2",      "jet3",
                             "jet4",     "Enemies1",  "Enemies2", "Enemies3",  "Enemies4",
                             "Families", "Models"});
        world->SetSceneSource(&scenes);
        // Gives all listed names an empty scene, so a handler that asks for "Game_Play" gets a
        // load that succeeds and is traced, without the real scene's content.
        for (const std::string& name : world->BuildList()) scenes.Add(name, [](engine::World&) {});
    }

    void TearDown() override {
        // The world goes before the services are reset, so objects that react to their destruction
        // still find the test's state.
        world.reset();
        engine::PrefStore::ResetForTests();
        engine::Settings::ResetForTests();
        engine::Application::ResetForTests();
        engine::Input::ResetForTests();
        engine::TypeRegistry::ResetStatics();
    }

    /// Loads `scene` (built by `build`) and runs its first frame, the starts.
    void Load(const std::string& scene, engine::test::ScriptedSceneSource::Builder build) {
        scenes.Add(scene, std::move(build));
        // A failed assertion leaves this function but not the test that called it; the test body
        // goes on with whatever scene was there before.
        ASSERT_TRUE(world->LoadSceneNow(scene));
        Frames(1);
    }

    // Stays in force for later loads in the same test; TearDown removes it.
    static void OnAndroid() { engine::Settings::Override("platform", "Android"); }

    void Frames(int count) { engine::test::Step(*world, count); }
    void Seconds(double seconds) { engine::test::StepSeconds(*world, seconds); }

    // Static, so scene builders without a fixture pointer can use it. The active flag is set
    // before the object is returned, so components the caller adds to an inactive object join it
    // while it is already inactive.
    static engine::SceneObject* Make(engine::World& w, const std::string& name,
                                     engine::SceneObject* parent = nullptr, bool active = true) {
        engine::SceneObject* object = w.CreateObject(name, parent);
        object->SetActive(active);
        return object;
    }

    engine::SceneObject* Obj(std::string_view path) const { return world->FindPath(path); }
    // Reads the object's own flag and ignores its parents: a level button under a hidden panel
    // still counts as active. A wrong path fails the test and gives false instead of ending the
    // run.
    bool Active(std::string_view path) const {
        engine::SceneObject* object = Obj(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->ActiveSelf();
    }
    // The object has to carry a Button; a missing object is reported, but the component is used
    // without a check.
    bool Clickable(std::string_view path) const {
        engine::SceneObject* object = Obj(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->GetComponent<engine::Button>()->interactable;
    }

    /// Entries of `kind`, each as the value of `key` (for instance the ad calls in order).
    static std::vector<std::string> TraceValues(std::string_view kind, std::string_view key) {
        std::vector<std::string> values;
        for (const auto& entry : engine::Trace::Entries()) {
            // An entry that lacks `key` contributes an empty string and is not skipped, so the
            // positions still match the order of the calls.
            if (entry.value("kind", "") == kind)
                values.push_back(entry.value(std::string(key), ""));
        }
        return values;
    }
    static std::vector<std::string> AdCalls() { return TraceValues("ad", "call"); }
    static std::vector<std::string> ScenesLoaded() { return TraceValues("scene", "name"); }
    static std::vector<std::string> Links() { return TraceValues("link", "url"); }
    /// Every outward kind in order ("ad", "audio", "quit", ...).
    static std::vector<std::string> Kinds() {
        std::vector<std::string> kinds;
        for (const auto& entry : engine::Trace::Entries()) kinds.push_back(entry.value("kind", ""));
        return kinds;
    }
    static int AudioCount(std::string_view call, std::string_view object) {
        int count = 0;
        for (const auto& entry : engine::Trace::Entries()) {
            // The condition is a bool and adds 1 or 0; the kind, the call and the object all have
            // to match.
            count += entry.value("kind", "") == "audio" && entry.value("call", "") == call &&
                     entry.value("object", "") == object;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the world, which holds a pointer to `scenes`, has
    // to stay declared after it.
    engine::test::TempFolder folder;
    engine::test::ScriptedSceneSource scenes;
    std::unique_ptr<engine::World> world;
};

}  // namespace menus_test
