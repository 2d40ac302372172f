#include "app/runner/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/runner/Expectation.h"
#include "app/runner/ScenarioHooks.h"
#include "app/runner/Selector.h"
#include "app/runner/TestServer.h"
#include "app/runtime/ConfigHooks.h"
#include "app/runtime/FileText.h"
#include "app/runtime/KitScenarioHooks.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FieldJson.h"
#include "engine/input/Input.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"
#include "kit/character/Autopilot.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Thrown by Fail and caught in Run. It does not derive from std::exception, so the
// std::invalid_argument handler in Call lets it through with its own text.
struct StepFailed {
    std::string text;
};

// A scene that does not load is a bad data file, as a bad scenario is.
struct SceneInvalid {
    std::string text;
};

// The tests run from narrow to wide, since is_number() is also true for integers: 3 becomes an
// int32_t and 3.0 a float. Null, arrays and objects match no test and come out as std::monostate,
// meaning no argument.
engine::HandlerArg ToHandlerArg(const json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return value.get<int32_t>();
    if (value.is_number())
        return value.get<float>();
    if (value.is_string())
        return value.get<std::string>();
    return std::monostate{};
}

engine::MessageArg ToMessageArg(const json& value) {
    engine::MessageArg arg;
    std::visit(
        [&](const auto& v) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                arg = v;
        },
        ToHandlerArg(value));
    return arg;
}

// Needs exactly three numbers and applies them to the one property that `member` names. A returned
// text is a problem for the caller to report, and the transform is then unchanged.
std::optional<std::string> SetTransform(engine::SceneObject& object, const std::string& member,
                                        const json& value) {
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); })) {
        return "expected [x, y, z]";
    }
    engine::Vector3 v{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    engine::Transform& t = object.GetTransform();
    if (member == "position") {
        t.SetPosition(v);
    } else if (member == "localPosition") {
        t.SetLocalPosition(v);
    } else if (member == "eulerAngles" || member == "rotation") {
        t.SetEulerAngles(v);
    } else if (member == "localEulerAngles") {
        t.SetLocalEulerAngles(v);
    } else if (member == "localScale") {
        t.SetLocalScale(v);
    } else {
        return "Transform has no member \"" + member + "\"";
    }
    return std::nullopt;
}

// What the engine last reported (a scene that did not load says why there), or a pointer to
// standard error.
std::string LastEngineError() {
    const auto& entries = engine::Trace::Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->value("kind", "") == "error" && it->contains("what") && (*it)["what"].is_string())
            return (*it)["what"].get<std::string>();
    }
    return "see the engine error above";
}

// These calls reset state held per process, not per runner. Without them a second scenario in the
// same process would start with the statics, prefs, settings, log and trace entries left by the
// one before.
void ResetProcessState() {
    engine::TypeRegistry::ResetStatics();
    engine::PrefStore::ResetForTests();
    engine::Settings::ResetForTests();
    engine::Application::ResetForTests();
    engine::DebugLog::Clear();
    engine::Trace::Clear();
    engine::Input::ResetForTests();
    engine::ResetEngineErrorCount();
}

}  // namespace

ScenarioRunner::ScenarioRunner(Scenario scenario, RuntimeOptions options)
    : scenario(std::move(scenario)), options(std::move(options)) {}

// The runtime goes first because its options may point into the temporary folders and its settings
// may name the server's address. The log and trace files are closed last, so they stay open while
// the runtime is torn down.
ScenarioRunner::~ScenarioRunner() {
    runtime.reset();
    server.reset();
    tempHome.reset();
    tempData.reset();
    engine::DebugLog::CloseFile();
    engine::Trace::CloseFile();
}

[[noreturn]] void ScenarioRunner::Fail(const std::string& text) {
    throw StepFailed{text};
}

std::optional<std::string> ScenarioRunner::PrepareFiles() {
    bool dataFiles = false;
    for (auto& [name, source] : scenario.files.items()) dataFiles |= name.starts_with("data/");
    if (dataFiles) {
        // Scenario data files go into a copy, never into the install's folder.
        tempData = std::make_unique<TemporaryFolder>("canyon-data-");
        std::error_code error;
        fs::copy(options.dataFolder, tempData->Path(), fs::copy_options::recursive, error);
        if (error)
            return "files: cannot copy " + options.dataFolder.string() + ": " + error.message();
        options.dataFolder = tempData->Path();
    }
    // Plain files first: a scenario's own settings file is among them, and the
    // encrypted ones need the passphrase it may set.
    for (bool encrypted : {false, true}) {
        if (encrypted) {
            if (auto error = GameRuntime::LoadSettings(options))
                return error;
        }
        for (auto& [name, source] : scenario.files.items()) {
            // A plain string is the source file's path; an object of the form {"encrypt": path}
            // marks a file to be encrypted. The first pass takes the strings, the second the
            // objects.
            if (source.is_object() != encrypted)
                continue;
            if (auto error = WriteFile(name, source))
                return error;
        }
    }
    return std::nullopt;
}

// Reads the source from the scenario's folder, fills in the server address, encrypts if asked, and
// writes the result under the home or data folder. The address must go in before encryption, since
// the placeholder could not be found in the encrypted text.
std::optional<std::string> ScenarioRunner::WriteFile(const std::string& name, const json& source) {
    bool encrypt = source.is_object();
    fs::path from = scenario.Folder() / (encrypt ? source["encrypt"] : source).get<std::string>();
    std::string text;
    if (auto error = ReadFileText(from, text))
        return "files/" + name + ": " + *error;
    if (server)
        text = SubstituteServer(text, server->BaseAddress());
    if (encrypt) {
        auto& hook = ScenarioHooks::Installed().encrypt;
        if (!hook)
            return "files/" + name + ": encryption is not available in this build";
        std::string sealed;
        if (auto error = hook(text, sealed))
            return "files/" + name + ": " + *error;
        text = std::move(sealed);
    }
    // Both "home/" and "data/" are five characters, so substr(5) leaves the path inside the target
    // folder: "home/saves/a.json" becomes "saves/a.json" under the home folder. A name without
    // "home/" is taken to start with "data/".
    fs::path to = name.starts_with("home/") ? *options.homeFolder / name.substr(5)
                                            : options.dataFolder / name.substr(5);
    fs::create_directories(to.parent_path());
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        return "files/" + name + ": cannot write " + to.string();
    return std::nullopt;
}

// The order matters, as each stage needs what the earlier ones set up: WriteFile needs the home
// folder and the server address, the runtime needs the final data folder, and globals need a world
// to resolve references in.
std::optional<std::string> ScenarioRunner::Prepare() {
    ResetProcessState();
    if (!options.homeFolder) {
        tempHome = std::make_unique<TemporaryFolder>("canyon-home-");
        options.homeFolder = tempHome->Path();
    }
    if (!scenario.serve.empty()) {
        try {
            server = std::make_unique<TestServer>(scenario.serve, scenario.Folder());
        } catch (const std::exception& e) {
            return e.what();
        }
        scenario.SubstituteServer(server->BaseAddress());
    }
    for (auto& [key, value] : scenario.settings.items()) {
        options.settingOverrides.push_back(key + "=" + value.dump());
    }
    InstallConfigHooks();
    InstallKitScenarioHooks();
    if (auto error = PrepareFiles())
        return error;
    runtime = std::make_unique<GameRuntime>(options);
    if (auto error = runtime->Boot())
        return error;
    for (auto& [key, value] : scenario.prefs.items()) {
        if (value.is_string()) {
            engine::PrefStore::SetString(key, value.get<std::string>());
        } else {
            engine::PrefStore::SetInt(key, value.get<int32_t>());
        }
    }
    engine::World& world = runtime->StartWorld();
    for (auto& [name, value] : scenario.globals.items()) {
        const engine::StaticInfo* info = engine::TypeRegistry::FindStatic(name);
        if (!info)
            return "globals: no static named \"" + name + "\"";
        if (auto error = engine::FieldJson::SetStatic(*info, value,
                                                      engine::FieldJson::WorldResolver(world))) {
            return "globals/" + name + ": " + *error;
        }
    }
    return std::nullopt;
}

int ScenarioRunner::Run() {
    try {
        if (auto error = Prepare()) {
            message = scenario.file.string() + ": " + *error;
            return 2;
        }
    } catch (const std::exception& e) {
        message = scenario.file.string() + ": " + e.what();
        return 2;
    }
    try {
        if (!runtime->LoadStartScene(scenario.start)) {
            message = scenario.file.string() + ": start: scene " +
                      (scenario.start ? "\"" + *scenario.start + "\"" : "index 0") +
                      " did not load: " + LastEngineError();
            runtime->Quit();
            return 2;
        }
        RunSteps(scenario.steps, "");
        if (!quit)
            runtime->Quit();
    } catch (const StepFailed& failure) {
        message = scenario.file.string() + ": step " + currentStep + ": " + failure.text;
        runtime->Quit();
        return 1;
    } catch (const SceneInvalid& invalid) {
        message = scenario.file.string() + ": step " + currentStep + ": " + invalid.text;
        runtime->Quit();
        return 2;
    } catch (const std::exception& e) {
        // The game or the engine threw out of a step: a failure of the run, not a crash.
        message = scenario.file.string() + ": step " + currentStep + ": stopped by " + e.what();
        return 1;
    }
    message = scenario.file.string() + ": passed (" + std::to_string(scenario.steps.size()) +
              " steps, " + std::to_string(frames) + " frames)";
    return 0;
}

// Builds the dotted position shown in messages. In a repeat at step 3, the second nested step of
// the first round is "3.0.1": step 3, round 0, nested step 1.
void ScenarioRunner::RunSteps(const json& steps, const std::string& path) {
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string index = path.empty() ? std::to_string(i) : path + "." + std::to_string(i);
        RunStep(steps[i], index);
    }
}

void ScenarioRunner::RunStep(const json& step, const std::string& path) {
    std::string kind = StepKind(step);
    currentStep = path + " (" + kind + ")";
    // After the game quits only expectations run: they check the final state.
    if (quit && kind != "expect")
        return;
    const json& v = step[kind];
    double dt = runtime->FixedStep();
    if (kind == "frames") {
        StepFrames(v.get<long>(), step.value("dt", dt));
    } else if (kind == "seconds") {
        StepFrames(std::lround(std::ceil(v.get<double>() / dt - 1e-9)), dt);
    } else if (kind == "until") {
        if (!RunUntil(v, step.value("max_seconds", 60.0))) {
            Fail("not met within " + json(step.value("max_seconds", 60.0)).dump() +
                 " s: " + Holds(v).value_or("?"));
        }
    } else if (kind == "repeat") {
        long times = v.get<long>();
        for (long i = 0; i < times; ++i) {
            RunSteps(step["steps"], path + "." + std::to_string(i));
            currentStep = path + " (repeat)";
            if (!Holds(step["until"]))
                return;
            if (quit)
                break;
        }
        Fail("not met after " + std::to_string(times) +
             " rounds: " + Holds(step["until"]).value_or("?"));
    } else if (kind == "call") {
        Call(step);
    } else if (kind == "click") {
        Click(step);
    } else if (kind == "send") {
        Send(step);
    } else if (kind == "set") {
        Set(v);
    } else if (kind == "key") {
        engine::Key key;
        if (!engine::Input::KeyFromName(v.get<std::string>(), key))
            Fail("unknown key " + v.dump());
        engine::Input::Tap(key);
    } else if (kind == "move") {
        // Held, as a stick held over, until the next move step ([0, 0, 0] lets go).
        engine::Input::SetMove({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    } else if (kind == "shoot") {
        Shoot(step);
    } else if (kind == "teleport") {
        Teleport(step);
    } else if (kind == "autopilot") {
        autopilot = v.get<bool>() ? std::make_unique<Autopilot>() : nullptr;
    } else if (kind == "mark") {
        marks.points[v.get<std::string>()] = {engine::DebugLog::Entries().size(),
                                              engine::Trace::Entries().size()};
        if (atMark)
            atMark(v.get<std::string>());
    } else if (kind == "restart") {
        std::optional<std::string> scene = scenario.start;
        if (v.is_string())
            scene = v.get<std::string>();
        if (!runtime->Restart(scene))
            throw SceneInvalid{"the restarted scene did not load: " + LastEngineError()};
    } else if (kind == "expect") {
        if (auto failure = Holds(v))
            Fail(*failure);
    }
}

// Runs up to `count` frames, stopping early once the game quits. Each frame follows the same
// order: autopilot, step, observer, quit check. The observer therefore still sees the last frame
// before the runtime is shut down.
void ScenarioRunner::StepFrames(long count, double dt) {
    for (long i = 0; i < count && !quit; ++i) {
        if (autopilot)
            autopilot->Step(runtime->World());
        // StepFrame takes no step size, so it serves only for the fixed step, and a different dt
        // goes straight to the world. The tolerance lets a dt that differs from the fixed step
        // only by rounding count as the same.
        if (std::abs(dt - runtime->FixedStep()) < 1e-12) {
            runtime->StepFrame();
        } else {
            runtime->World().Step(dt);
        }
        ++frames;
        if (afterFrame)
            afterFrame();
        if (runtime->QuitRequested()) {
            runtime->Quit();
            quit = true;
        }
    }
}

bool ScenarioRunner::RunUntil(const json& condition, double maxSeconds) {
    double waited = 0;
    while (Holds(condition)) {
        if (quit || waited >= maxSeconds - 1e-9)
            return false;
        StepFrames(1, runtime->FixedStep());
        waited += runtime->FixedStep();
    }
    return true;
}

// An empty result means the condition holds; otherwise the text describes the failure. A caller
// that tests the result as a bool thus gets true while the condition is not met.
std::optional<std::string> ScenarioRunner::Holds(const json& condition) {
    return Expectation(runtime->World(), marks).Check(condition);
}

// Because an empty match fails here, callers can use objects.front() without a check.
ScenarioRunner::Selection ScenarioRunner::Select(const std::string& text, bool withMember,
                                                 const std::string& prefix, const char* noun) {
    std::string error;
    std::optional<Selector> selector = Selector::Parse(text, withMember, error);
    if (!selector)
        Fail(prefix + error);
    std::vector<engine::SceneObject*> objects = selector->Objects(runtime->World());
    if (objects.empty())
        Fail(prefix + "no " + noun + " matches \"" + selector->Text() + "\"");
    return {std::move(*selector), std::move(objects)};
}

// With no component named, the call is made on the object itself and only SetActive is accepted. A
// "type:" selector carries its type as the component, so it goes to that component's handler
// instead.
void ScenarioRunner::Call(const json& step) {
    engine::HandlerArg arg =
        step.contains("arg") ? ToHandlerArg(step["arg"]) : engine::HandlerArg{};
    auto [selector, objects] = Select(step["call"].get<std::string>(), true);
    for (engine::SceneObject* object : objects) {
        try {
            if (selector.component.empty()) {
                if (selector.member != "SetActive") {
                    Fail("objects only take SetActive; name a component for " + selector.member);
                }
                object->SetActive(engine::ArgAsBool(arg));
                continue;
            }
            engine::Component* c = selector.ComponentOf(*object);
            if (!c)
                Fail(object->Name() + " has no " + selector.component);
            engine::World::CallHandler(*c, selector.member, arg);
        } catch (const std::invalid_argument& e) {
            Fail(e.what());
        }
    }
}

void ScenarioRunner::Click(const json& step) {
    const auto [selector, objects] = Select(step["click"].get<std::string>(), false, "", "control");
    for (engine::SceneObject* object : objects) {
        auto* button = object->GetComponent<engine::Button>();
        if (!button)
            Fail(object->Name() + " has no Button");
        // A click that has no effect is only noted on stderr and the step goes on, whereas a
        // missing Button fails it.
        if (!button->Click()) {
            std::cerr << "click on " << object->Name() << " did nothing: "
                      << (object->ActiveInHierarchy() ? "not interactable" : "not active") << '\n';
        }
    }
}

void ScenarioRunner::Send(const json& step) {
    const auto [selector, objects] = Select(step["send"].get<std::string>(), false);
    engine::MessageArg arg;
    if (step.contains("damage") || step.contains("point") || step.contains("from")) {
        auto& hook = ScenarioHooks::Installed().makeHitRecord;
        if (!hook)
            Fail("hit records are not available in this build");
        // The record is built once, against the first match, and the same argument then goes to
        // every matched object.
        if (auto problem = hook(step, *objects.front(), arg))
            Fail(*problem);
    } else if (step.contains("arg")) {
        arg = ToMessageArg(step["arg"]);
    }
    for (engine::SceneObject* object : objects) {
        runtime->World().SendMessage(object, step["message"].get<std::string>(), arg);
    }
}

// Each name is tried as "time_scale", then as a static, then as a selector, so a static hides a
// selector spelled the same way. A json object iterates in key order, so entries are applied in
// sorted order and not in the order of the file.
void ScenarioRunner::Set(const json& values) {
    engine::World& world = runtime->World();
    auto resolve = engine::FieldJson::WorldResolver(world);
    for (auto& [name, value] : values.items()) {
        if (name == "time_scale") {
            if (!value.is_number() || value.get<double>() < 0)
                Fail("set time_scale: a number, 0 or more");
            world.SetTimeScale(value.get<float>());
            continue;
        }
        if (const engine::StaticInfo* info = engine::TypeRegistry::FindStatic(name)) {
            if (auto error = engine::FieldJson::SetStatic(*info, value, resolve)) {
                Fail("set " + name + ": " + *error);
            }
            continue;
        }
        const auto [selector, objects] = Select(name, true, "set: ");
        for (engine::SceneObject* object : objects) {
            if (selector.component.empty() && selector.member == "active") {
                if (!value.is_boolean())
                    Fail("set " + name + ": true or false");
                object->SetActive(value.get<bool>());
                continue;
            }
            if (selector.NamesTransform()) {
                if (auto problem = SetTransform(*object, selector.member, value)) {
                    Fail("set " + name + ": " + *problem);
                }
                continue;
            }
            engine::Component* c = selector.ComponentOf(*object);
            if (!c)
                Fail("set: " + object->Name() + " has no " + selector.component);
            if (auto problem = engine::FieldJson::SetField(*c, selector.member, value, resolve)) {
                Fail("set " + name + ": " + *problem);
            }
        }
    }
}

void ScenarioRunner::Teleport(const json& step) {
    const auto [selector, objects] = Select(step["teleport"].get<std::string>(), false);
    const json& to = step["to"];
    engine::Vector3 target;
    if (to.is_array() && to.size() == 3) {
        target = {to[0].get<float>(), to[1].get<float>(), to[2].get<float>()};
    } else if (to.is_string()) {
        // The position is copied before the moves below, so all the objects are sent to the same
        // point even if the destination object is among those moved.
        target = Select(to.get<std::string>(), false, "teleport: ")
                     .objects.front()
                     ->GetTransform()
                     .Position();
    } else {
        Fail("teleport: \"to\" is [x, y, z] or a selector");
    }
    for (engine::SceneObject* object : objects) {
        object->GetTransform().Teleport(target);
    }
}

void ScenarioRunner::Shoot(const json& step) {
    auto& hook = ScenarioHooks::Installed().shoot;
    if (!hook)
        Fail("shooting is not available in this build");
    // Only the first match on each side takes part, even when a selector asks for every match.
    const Selection target = Select(step["shoot"].get<std::string>(), false, "shoot: ", "target");
    const Selection shooter = Select(step["from"].get<std::string>(), false, "shoot: ", "shooter");
    if (auto problem = hook(*target.objects.front(), *shooter.objects.front()))
        Fail(*problem);
}
