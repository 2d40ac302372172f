/*
 * Gives each test a fresh world whose "Game_Play" scene is built by code, with helpers to drive it
 * and read the outcome. SetUp clears process-wide state and registers the types and scene
 * builders; loading the scene then runs Build, which creates the objects and connects the
 * handlers' fields. Build reads the options at that moment, so a test must change them before Load
 * or LoadAndPlay. The log and trace helpers see what has gathered since the last clear, not just
 * the latest call.
 */
#pragma once

// A small gameplay scene built in code for the controller, dialog and countdown
// tests: the controller and the clock on "HUD" (tagged "UI"), the dialogs on
// "MainCamera", the real mission and objective handlers, a player character and
// the panels and controls the three behaviours switch.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/render/VignetteAndChromaticAberration.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/mission/KQ27_Mission_Handler.h"
#include "game/mission/KQ27_Panels_Handler.h"
#include "game/mission/Kq27_Game_Controller.h"
#include "game/mission/Pexari_ObjectiveHandler.h"
#include "game/mission/TimeController.h"
#include "game/state/GlobalScripts.h"
#include "kit/character/AIController.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/PlayerController.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/GameTestReset.h"
#include "tests/support/LogCount.h"
#include "tests/support/ScriptedSceneSource.h"

namespace mission_test {

using engine::test::LogCount;

// Stands in for the character health behaviour until it exists: the game
// reaches that behaviour's "Health" and "MaxHealth" by its registered name.
class StandInCharacterHealth : public engine::Behaviour {
  public:
    // Both start at 80, the health that StartOfPlayByLevel expects on levels such as 0 and 3.
    float Health = 80;
    float MaxHealth = 80;
};

inline constexpr std::string_view kHealthTypeName = "Selvari_CharacterHealth";

inline const engine::TypeInfo& HealthType() {
    if (const engine::TypeInfo* real = engine::TypeRegistry::Find(kHealthTypeName))
        return *real;
    engine::TypeRegistry::Register<StandInCharacterHealth>(std::string(kHealthTypeName))
        .Field("Health", &StandInCharacterHealth::Health)
        .Field("MaxHealth", &StandInCharacterHealth::MaxHealth);
    return *engine::TypeRegistry::Find(kHealthTypeName);
}

inline float* HealthField(engine::SceneObject& character, std::string_view name) {
    for (const auto& component : character.Components()) {
        const engine::TypeInfo& type = component->Type();
        if (type.name != kHealthTypeName)
            continue;
        const engine::FieldInfo* field = type.FindField(name);
        if (!field || !field->address)
            return nullptr;
        // The address function needs the concrete object, which type.self gets from the component
        // pointer. The cast relies on the named field being a float.
        return static_cast<float*>(field->address(type.self(component.get())));
    }
    return nullptr;
}

// Settings that Build reads on each load. They stay in force for later loads in the same test
// until changed.
struct SceneOptions {
    int levels = 10;        // entries of every per-level list
    float allowance = 90;   // the clock's own start value
    bool withOuter = true;  // the delayed-buttons animator object
    // Objectives of each level (default: one Secure objective).
    std::function<Level(int)> level = [](int) {
        Level level;
        level.All.resize(1);
        return level;
    };
};

class MissionScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes first, so that nothing left by an earlier test in the same process reaches the
        // registrations and the world below.
        engine::test::ResetGameProcessState(folder.Path());
        RegisterGameTypes();
        HealthType();
        world = std::make_unique<engine::World>();
        world->SetBuildList({"Start", "Main_Menu", "Game_Play"});
        world->SetSceneSource(&scenes);
        scenes.Add("Main_Menu", [](engine::World&) {});
        // Captures the fixture, so a reload started by the game itself, such as a restart, builds
        // the scene again from the current options.
        scenes.Add("Game_Play", [this](engine::World& w) { Build(w); });
    }

    void TearDown() override {
        // The world goes first, so its behaviours are destroyed while preferences, application and
        // type registry are still as the test left them.
        world.reset();
        engine::PrefStore::ResetForTests();
        engine::Application::ResetForTests();
        engine::TypeRegistry::ResetStatics();
    }

    /// Loads "Game_Play" at `levelIndex` and runs its first frame (the starts).
    void Load(int levelIndex) {
        // Set before loading, because the controller takes the level from this static index when
        // the scene comes up.
        GlobalScripts::CurrLevelIndex = levelIndex;
        ASSERT_TRUE(world->LoadSceneNow("Game_Play"));
        // The load creates the objects; their starts run in this frame, so the scene is not ready
        // to be checked before it.
        Frames(1);
    }

    /// Load, the intro's hand-over and the Play tap, as in the scene.
    void LoadAndPlay(int levelIndex) {
        // The order matters: the objectives are set up first, StartPlay then ends the intro, and
        // StartGame begins the level. The last frame lets the behaviours update once in play
        // before the test goes on.
        Load(levelIndex);
        Pexari_ObjectiveHandler::instance->InitObjeiveMech();
        Controller().StartPlay();
        Controller().StartGame();
        Controller().closeCAdds();
        Frames(1);
    }

    void Frames(int count) { engine::test::Step(*world, count); }
    // Steps frame time, not game time. With the time scale at 0 it still returns, but game delays
    // do not advance, and at 0.3 they advance by 0.3 for each second.
    void Seconds(double seconds) { engine::test::StepSeconds(*world, seconds); }

    // This and the next two accessors dereference static instances, so they may be used only while
    // the gameplay scene is loaded; in "Main_Menu" the controller's instance is null.
    Kq27_Game_Controller& Controller() { return *Kq27_Game_Controller::instance; }
    KQ27_Panels_Handler& Dialogs() { return *KQ27_Panels_Handler::instance; }
    Pexari_ObjectiveHandler& Objectives() { return *Pexari_ObjectiveHandler::instance; }
    TimeController& Clock() { return *Obj("HUD")->GetComponent<TimeController>(); }

    engine::SceneObject* Obj(std::string_view path) const { return world->FindPath(path); }
    bool Active(std::string_view path) const {
        engine::SceneObject* object = Obj(path);
        // A wrong path is reported as a failure of its own. Without this, the false returned below
        // would let an EXPECT_FALSE pass for an object that does not exist.
        EXPECT_NE(object, nullptr) << path;
        return object && object->ActiveSelf();
    }

    static bool Logged(std::string_view text) { return LogCount(text) > 0; }

    // Counts trace entries by kind and call and, if a key is given, by that field's value too. An
    // empty key skips the last test, which is how Interstitials counts ads of any sort.
    static int TraceCount(std::string_view kind, std::string_view call, std::string_view key = {},
                          std::string_view value = {}) {
        int count = 0;
        for (const auto& entry : engine::Trace::Entries()) {
            if (entry.value("kind", "") != kind || entry.value("call", "") != call)
                continue;
            // A field that is not in the entry reads as empty text, so it cannot match a value
            // such as "lvlFail".
            if (!key.empty() && entry.value(std::string(key), "") != value)
                continue;
            ++count;
        }
        return count;
    }
    static int Interstitials() { return TraceCount("ad", "showAd"); }
    static int OneShots(std::string_view clip) {
        return TraceCount("audio", "one_shot", "clip", clip);
    }
    // Names come in the order of loading, repeats included, so a comparison with a one-entry list
    // also proves that there was no second load.
    static std::vector<std::string> ScenesLoaded() {
        std::vector<std::string> names;
        for (const auto& entry : engine::Trace::Entries()) {
            if (entry.value("kind", "") == "scene")
                names.push_back(entry.value("name", ""));
        }
        return names;
    }

    SceneOptions options;
    engine::test::TempFolder folder;
    engine::test::ScriptedSceneSource scenes;
    // Holds a pointer to the scene source above. As the last member it would be destroyed before
    // that source even without the reset in TearDown.
    std::unique_ptr<engine::World> world;

  private:
    // Creates a named object, at the root when no parent is given. The names form the paths the
    // tests look up, such as "Canvas/PauseBtn", so renaming one here breaks those lookups.
    static engine::SceneObject* Make(engine::World& w, const std::string& name,
                                     engine::SceneObject* parent = nullptr, bool active = true) {
        engine::SceneObject* object = w.CreateObject(name, parent);
        object->SetActive(active);
        return object;
    }

    // Creates the objects, fills the per-level lists and then connects the handlers' fields. This
    // is done before Load runs the first frame, so the starts find the references in place.
    void Build(engine::World& w) {
        // The controller comes first, so its creation runs before the other readers of
        // the level index.
        engine::SceneObject* hud = Make(w, "HUD");
        hud->SetTag("UI");
        auto* controller = hud->AddComponent<Kq27_Game_Controller>();
        auto* clock = hud->AddComponent<TimeController>();
        hud->AddComponent<engine::AudioSource>();

        engine::SceneObject* camera = Make(w, "MainCamera");
        camera->SetTag("MainCamera");
        auto* dialogs = camera->AddComponent<KQ27_Panels_Handler>();
        camera->AddComponent<engine::AudioSource>();
        // The three screen effects start disabled, so one that is on later was switched on during
        // the test.
        camera->AddComponent<engine::GreyscaleEffect>()->SetEnabled(false);
        camera->AddComponent<engine::BlurEffect>()->SetEnabled(false);
        camera->AddComponent<engine::VignetteAndChromaticAberration>()->SetEnabled(false);

        engine::SceneObject* canvas = Make(w, "Canvas");
        engine::SceneObject* play = Make(w, "PlayButton", canvas);
        // The pause button and game controls start inactive, so a test that finds them active
        // knows that the start of play showed them.
        engine::SceneObject* pause = Make(w, "PauseBtn", canvas, false);
        engine::SceneObject* controls = Make(w, "GameControls", canvas, false);
        engine::SceneObject* mobile = Make(w, "MobileControls", canvas);
        auto* mobileCanvas = mobile->AddComponent<engine::Canvas>();
        mobileCanvas->SetEnabled(false);
        engine::SceneObject* instruction = Make(w, "Instruction_Panel", canvas, false);
        engine::SceneObject* cadd = Make(w, "CAdd", canvas);
        engine::SceneObject* tutorial = Make(w, "Tutorial", canvas, false);
        auto* desc = Make(w, "Desc", canvas)->AddComponent<engine::Text>();
        auto* kills = Make(w, "Kills", canvas)->AddComponent<engine::Text>();
        auto* clockText = Make(w, "Clock", canvas)->AddComponent<engine::Text>();
        engine::SceneObject* zoom = Make(w, "Zoom", canvas);
        // The dialogs start inactive, while "Next" inside the success dialog starts active; its
        // being inactive after the last level is therefore the controller's doing.
        engine::SceneObject* success = Make(w, "Success", canvas, false);
        engine::SceneObject* next = Make(w, "Next", success);
        engine::SceneObject* failed = Make(w, "Failed", canvas, false);
        engine::SceneObject* paused = Make(w, "Paused", canvas, false);
        engine::SceneObject* timeUp = Make(w, "TimeUp", canvas, false);
        engine::SceneObject* rateUs = Make(w, "RateUs", canvas, false);

        engine::SceneObject* playerObject = Make(w, "Player");
        playerObject->SetTag("Player");
        playerObject->AddComponent<PlayerController>();
        playerObject->AddComponent<CharacterMotor>();
        // Added through the registered type instead of the C++ class, so the player gets whichever
        // health type HealthType found.
        playerObject->AddComponent(HealthType());

        engine::SceneObject* train = Make(w, "train");
        engine::SceneObject* worlds = Make(w, "Worlds");
        engine::SceneObject* intros = Make(w, "Intros");
        engine::SceneObject* enemies = Make(w, "Enemies");

        engine::SceneObject* system = Make(w, "MissionSystem");
        auto* missions = system->AddComponent<KQ27_Mission_Handler>();
        auto* objectives = system->AddComponent<Pexari_ObjectiveHandler>();

        // The lists run in parallel: entry i of each belongs to level i, and the number in the
        // names lets a test tell which one was used. With 10 levels the objects run from L0 to L9.
        for (int i = 0; i < options.levels; ++i) {
            const std::string n = std::to_string(i);
            // The worlds, intros and enemy groups start inactive, so the one for the level being
            // played has to be switched on by the game.
            controller->Levels.emplace_back(Make(w, "L" + n, worlds, false));
            controller->Descs.push_back("Desc " + n);
            missions->IntroLevels.emplace_back(Make(w, "I" + n, intros, false));
            missions->EnemyinLevels.emplace_back(Make(w, "E" + n, enemies, false));
            missions->Levels.push_back("Statement " + n);
            objectives->AllObjectives.push_back(options.level(i));
            // Maps each position to the same level number, so an index means the same level in all
            // the lists.
            objectives->LevelsOrder.push_back(i);
        }
        missions->MH = objectives;
        missions->Player = playerObject;

        controller->PlayButton = play;
        controller->Instruction_Panel = instruction;
        controller->CAdd = cadd;
        controller->Missionhandler = system;
        controller->GameControls = controls;
        controller->player = playerObject;
        controller->MobileControls = mobileCanvas;
        controller->enemy_Killed = kills;
        controller->Desctxt = desc;
        controller->Tutorial = tutorial;
        controller->train = train;
        controller->ContinueBtn = next;

        // Just a starting value: levels such as 0 and 9 replace it at Play, while level 12 keeps
        // it.
        clock->timeToCompleteLevel = options.allowance;
        clock->timeTM = clockText;
        // The clock and the dialogs share this button, and the controls object is shared with the
        // controller too, so a change by one behaviour is seen by the others.
        clock->buttonPaused = pause;
        clock->GameControls = controls;
        clock->zoomSprite = zoom;

        dialogs->successPanel = success;
        dialogs->failedPanel = failed;
        dialogs->pausedPanel = paused;
        dialogs->TimeUpPanel = timeUp;
        dialogs->RateUsPanel = rateUs;
        dialogs->PauseBtn = pause;
        dialogs->GameControls = controls;
        dialogs->mobileControls = mobileCanvas;
        // These names appear in the trace when a clip is played, so OneShots("lvlFail") depends on
        // the spelling used here.
        dialogs->lvlComplete.AssignName("lvlComplete");
        dialogs->lvlFail.AssignName("lvlFail");
        dialogs->buttonSound.AssignName("click");

        // Left out when withOuter is false, which gives a scene without the animator object. The
        // animator starts disabled, so it has to be enabled before it can play.
        if (options.withOuter) {
            engine::SceneObject* outer = Make(w, "Outer");
            outer->AddComponent<engine::Animator>()->SetEnabled(false);
        }
    }
};

}  // namespace mission_test
