#include "app/runtime/GameRuntime.h"

#include "canyon_resources/EmbeddedResources.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/BuildList.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/OptionsStore.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/services/SystemLinkOpener.h"
#include "engine/services/Trace.h"
#include "game/GameTypes.h"

GameRuntime::GameRuntime(RuntimeOptions options) : options(std::move(options)) {}

GameRuntime::~GameRuntime() {
    // The World goes while the store is still open. Left to member destruction, it would go after
    // this body, with the store already closed.
    EndWorld();
    engine::PrefStore::Close();
}

std::optional<std::string> GameRuntime::LoadSettings(const RuntimeOptions& options) {
    namespace fs = std::filesystem;
    // A settings file named in the options must load, while a missing default settings.json is
    // skipped.
    fs::path settingsFile = options.settingsFile.value_or(options.dataFolder / "settings.json");
    if (options.settingsFile || fs::exists(settingsFile)) {
        if (auto error = engine::Settings::Load(settingsFile))
            return error;
    }
    for (const std::string& assignment : options.settingOverrides) {
        if (auto error = engine::Settings::ParseOverride(assignment))
            return error;
    }
    if (options.platform)
        engine::Settings::Override(std::string(engine::Settings::kPlatform), *options.platform);
    if (options.offline)
        engine::Settings::Override(std::string(engine::Settings::kNetwork), "offline");
    return std::nullopt;
}

std::optional<std::string> GameRuntime::Boot() {
    namespace fs = std::filesystem;
    if (auto error = LoadSettings(options))
        return error;

    engine::Application::SetDataFolder(options.dataFolder);
    if (options.homeFolder)
        engine::Application::SetWritableFolder(*options.homeFolder);
    if (options.logFile)
        engine::DebugLog::SetFile(*options.logFile);
    if (options.traceFile)
        engine::Trace::SetFile(*options.traceFile);
    engine::DebugLog::SetEcho(options.echoLog);
    if (options.systemLinks)
        engine::Application::SetLinkOpener(std::make_unique<engine::SystemLinkOpener>());

    using engine::Settings;
    const int64_t fps =
        Settings::GetInt(Settings::kFramesPerSecond, Settings::kDefaultFramesPerSecond);
    fixedStep = 1.0 / static_cast<double>(fps > 0 ? fps : Settings::kDefaultFramesPerSecond);
    guiPasses = static_cast<int>(
        Settings::GetInt(Settings::kGuiPassesPerFrame, Settings::kDefaultGuiPassesPerFrame));
    engine::Random::Seed(static_cast<uint64_t>(Settings::GetInt(Settings::kRandomSeed, 1)));

    buildList.clear();
    fs::path buildFile = options.dataFolder / "build.json";
    if (fs::exists(buildFile)) {
        if (auto error = engine::BuildList::Load(buildFile, buildList))
            return error;
    }
    RegisterGameTypes();
    canyon_resources::RegisterEmbeddedResources();
    engine::PrefStore::Open(engine::Application::WritableFolder());
    OpenOptions();
    sceneSource = std::make_unique<engine::SceneFileSource>(options.dataFolder / "scenes");
    return std::nullopt;
}

engine::World& GameRuntime::StartWorld() {
    EndWorld();
    world = std::make_unique<engine::World>();
    world->SetBuildList(buildList);
    world->SetSceneSource(sceneSource.get());
    world->SetGuiPassesPerFrame(guiPasses);
    world->AddQuitHook([] { engine::PrefStore::Save(); });
    world->AddQuitHook([] { engine::OptionsStore::Save(); });
    engine::PhysicsWorld::Install(*world);
    engine::Input::ResetForTests();
    return *world;
}

bool GameRuntime::LoadStartScene(const std::optional<std::string>& scene) {
    if (scene)
        return world->LoadSceneNow(*scene);
    // With no scene named and no build list there is nothing to load, which is reported as false.
    if (buildList.empty())
        return false;
    return world->LoadSceneNow(buildList.front());
}

void GameRuntime::OpenOptions() const {
    if (options.optionsFolder)
        engine::OptionsStore::Open(*options.optionsFolder);
    else if (options.homeFolder)
        engine::OptionsStore::Open(*options.homeFolder);
    else
        engine::OptionsStore::OpenInMemory();
}

void GameRuntime::StepFrame() {
    using Clock = std::chrono::steady_clock;
    // Read before the step, so a request begun during this frame paces the next one. At 60 frames
    // per second a 4 ms step then sleeps about 12.7 ms, and a step longer than the frame does not
    // sleep. Unpaced frames run back to back.
    bool paced = world->Sequences().WaitingOnRequests() > 0;
    auto begin = Clock::now();
    world->Step(fixedStep);
    if (paced) {
        auto frameTime = std::chrono::duration<double>(fixedStep);
        std::this_thread::sleep_until(begin +
                                      std::chrono::duration_cast<Clock::duration>(frameTime));
    }
}

bool GameRuntime::QuitRequested() const {
    return engine::Application::QuitRequested() || (world && world->QuitRequested());
}

void GameRuntime::Quit() {
    if (world)
        world->Quit();
}

void GameRuntime::EndWorld() {
    world.reset();
}

void GameRuntime::Reset() {
    Quit();
    EndWorld();
    engine::TypeRegistry::ResetStatics();
    engine::Application::ClearQuit();
    engine::PrefStore::Close();
    engine::PrefStore::Open(engine::Application::WritableFolder());
    OpenOptions();
    StartWorld();
}

bool GameRuntime::Restart(const std::optional<std::string>& scene) {
    Reset();
    return LoadStartScene(scene);
}
