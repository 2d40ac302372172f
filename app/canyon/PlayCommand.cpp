#include "app/canyon/PlayCommand.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/runner/Scenario.h"
#include "app/runner/ScenarioRunner.h"
#include "app/runtime/GameRuntime.h"
#include "engine/audio/AudioSink.h"
#include "engine/core/World.h"
#include "engine/services/OptionsStore.h"
#include "frontend/FrameStats.h"
#include "frontend/GameWindow.h"
#include "frontend/OptionsApplier.h"
#include "frontend/ScriptedEvents.h"
#include "frontend/SdlAudioMixer.h"
#include "frontend/VirtualGamepad.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times the engine's step (what happens between two draws) and the drawing.
class FrameTimer {
  public:
    // Closes the interval opened by the last Drawn(), or by construction for the first frame.
    // Whatever the caller does between two draws is counted in it.
    void Drawing() {
        drawStart = Clock::now();
        stepMs = MsSince(stepStart);
    }
    // Must follow Drawing(), which sets both values used here. The next step interval starts only
    // after the sample is stored.
    void Drawn() {
        stats.Add(stepMs, MsSince(drawStart));
        stepStart = Clock::now();
    }
    const FrameStats& Stats() const { return stats; }

  private:
    Clock::time_point stepStart = Clock::now();
    Clock::time_point drawStart = Clock::now();
    double stepMs = 0;
    FrameStats stats;
};

}  // namespace

PlayCommand::PlayCommand(CLI::App& app, const RuntimeOptions& options) : options(options) {
    command = app.add_subcommand(
        "play",
        "play in a window: WASD move, the mouse aims, left button fires, right button or Z "
        "scopes, 1-3 pick a weapon, Escape or P pauses (or goes back), F11 or Alt+Enter "
        "switches fullscreen, the keys as bound on the options screen; a game controller plays "
        "too; the arrows, Tab and Enter (or the pad's d-pad and A) work the menus; links open "
        "in the system's browser; with --scenario the scenario plays in the window");
    command->add_flag("--mute", mute, "no sound");
    command->add_flag("--touch", touch,
                      "the touch controls: the mouse is a finger (drag the stick to move, drag "
                      "on the right half to aim, tap fire, scope and the weapons); a touch "
                      "screen's fingers work without it");
    command->add_flag("--stats", stats,
                      "print frame times at the end: the engine's step and the drawing");
    command->add_flag("--no-links", noLinks,
                      "open no links: only record them (the trace's \"link\" entries)");
    sizeOption = command
                     ->add_option("--size", size,
                                  "window size (default: as the player left it, or 1280x720)")
                     ->type_name("WxH");
    qualityOption = command
        ->add_option("--quality", quality,
                     "high (default): sun shadows, the world at full resolution; low: no "
                     "shadows, the world at two thirds of the resolution, for slow machines; "
                     "default: the options screen's")
        ->check(CLI::IsMember({"low", "high"}))
        ->type_name("low|high");
    command->add_option("--scenario", scenarioFile,
                        "play this scenario file in the window (exit status as run-scenario)");
    command->add_option("--screenshot", screenshot,
                        "with --scenario: write the last frame as a PNG file");
    command
        ->add_option("--shot-at-mark", markShots,
                     "with --scenario: write the frame seen at the scenario's \"mark\" step "
                     "NAME as a PNG file")
        ->type_name("NAME=FILE");
    command
        ->add_option("--events", eventsFile,
                     "with --scenario: push the window input events this JSON file lists "
                     "under each \"mark\" step's NAME, taken as a player's input")
        ->type_name("FILE");
}

bool PlayCommand::DisplayAvailable() {
    return GameWindow::DisplayAvailable();
}

std::optional<std::string> PlayCommand::ParseShots() {
    const size_t x = size.find('x');
    try {
        if (x == std::string::npos)
            throw std::invalid_argument(size);
        width = std::stoi(size.substr(0, x));
        height = std::stoi(size.substr(x + 1));
    } catch (const std::exception&) {
        return "--size: expected WIDTHxHEIGHT, got \"" + size + "\"";
    }
    if (width < 64 || height < 64 || width > 8192 || height > 8192)
        return "--size: " + size + " is outside 64x64 .. 8192x8192";
    for (const std::string& shot : markShots) {
        const size_t eq = shot.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == shot.size())
            return "--shot-at-mark: expected NAME=FILE, got \"" + shot + "\"";
        shotsAtMarks[shot.substr(0, eq)] = shot.substr(eq + 1);
    }
    if (!scenarioFile && (screenshot || !shotsAtMarks.empty() || eventsFile))
        return "--screenshot, --shot-at-mark and --events need --scenario";
    return std::nullopt;
}

int PlayCommand::Run() {
    if (auto error = ParseShots()) {
        std::cerr << "canyon play: " << *error << '\n';
        return 2;
    }
    return scenarioFile ? RunScenario() : RunGame();
}

RuntimeOptions PlayCommand::RunOptions() const {
    RuntimeOptions run = options;
    run.systemLinks = !noLinks;
    return run;
}

std::unique_ptr<GameWindow> PlayCommand::OpenWindow(bool scripted, SdlAudioMixer& mixer) const {
    GameWindow::Options windowOptions{width, height, scripted, options.dataFolder,
                                      scripted && eventsFile.has_value(), quality == "low",
                                      screenshot.has_value() || !shotsAtMarks.empty()};
    windowOptions.touch = touch;
    if (!scripted)
        TakeStoredOptions(windowOptions);
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Open(windowOptions, error);
    if (!window) {
        std::cerr << "canyon play: " << error << '\n';
        return nullptr;
    }
    if (!mute && mixer.Open())
        engine::AudioSink::Install(&mixer);
    return window;
}

void PlayCommand::TakeStoredOptions(GameWindow::Options& windowOptions) const {
    const engine::GameOptions& stored = engine::OptionsStore::Current();
    if (sizeOption->count() == 0) {
        windowOptions.width = stored.windowWidth;
        windowOptions.height = stored.windowHeight;
    }
    windowOptions.x = stored.windowX;
    windowOptions.y = stored.windowY;
    windowOptions.fullscreen = stored.fullscreen;
    if (qualityOption->count() == 0) {
        windowOptions.shadows = stored.shadows;
        windowOptions.worldScale = stored.resolutionScale;
    }
}

int PlayCommand::RunGame() {
    RuntimeOptions run = RunOptions();
    if (!run.homeFolder)
        run.optionsFolder = engine::OptionsStore::DefaultFolder();
    GameRuntime runtime(run);
    if (auto error = runtime.Boot()) {
        std::cerr << *error << '\n';
        return 2;
    }
    SdlAudioMixer mixer(options.dataFolder / "audio");
    std::unique_ptr<GameWindow> window = OpenWindow(false, mixer);
    if (!window)
        return 2;
    if (runtime.BuildList().empty()) {
        std::cerr << "canyon play: " << (options.dataFolder / "build.json").string()
                  << " lists no scenes\n";
        return 2;
    }
    OptionsApplier applier(*window, mixer, true);
    engine::World& world = runtime.StartWorld();
    if (!runtime.LoadStartScene(std::nullopt))
        return 2;
    FrameTimer timer;
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(runtime.FixedStep()));
    auto due = Clock::now();
    while (!runtime.QuitRequested()) {
        if (!window->PumpEvents(world))
            break;
        runtime.StepFrame();
        mixer.SetMusicDucked(window->DialogShowing(world));
        applier.Follow(runtime.FixedStep());
        mixer.Follow();
        timer.Drawing();
        window->Render(world, runtime.FixedStep());
        timer.Drawn();
        // The engine steps in fixed steps: hold the loop to them.
        due += frameTime;
        const auto now = Clock::now();
        if (due > now) {
            std::this_thread::sleep_until(due);
        } else if (now - due > frameTime * 4) {
            due = now;  // too slow to catch up: do not race
        }
    }
    applier.Flush();
    runtime.Quit();
    engine::AudioSink::Install(nullptr);
    if (stats)
        std::cout << timer.Stats().Report();
    return 0;
}

int PlayCommand::RunScenario() {
    Scenario scenario;
    if (auto error = Scenario::Load(*scenarioFile, scenario)) {
        std::cerr << *error << '\n';
        return 2;
    }
    ScriptedEvents events;
    if (eventsFile) {
        if (auto error = events.Load(*eventsFile)) {
            std::cerr << "canyon play: " << *error << '\n';
            return 2;
        }
    }
    SdlAudioMixer mixer(options.dataFolder / "audio");
    std::unique_ptr<GameWindow> window = OpenWindow(true, mixer);
    if (!window)
        return 2;

    ScenarioRunner runner(std::move(scenario), RunOptions());
    // The scenario's own options (its home folder); the window opened as the command line says.
    OptionsApplier applier(*window, mixer, true);
    VirtualGamepad pad;  // the events file's "pad" events
    FrameTimer timer;
    bool open = true;
    std::optional<std::string> shotError;
    const double dt = 1.0 / 60.0;
    runner.SetFrameObserver(
        [&] {
            engine::World* world = engine::World::CurrentOrNull();
            if (!world || !open)
                return;
            if (auto failed = pad.Step())
                shotError = *failed;
            open = window->PumpEvents(*world);
            mixer.SetMusicDucked(window->DialogShowing(*world));
            applier.Follow(dt);
            mixer.Follow();
            timer.Drawing();
            window->Render(*world, dt);
            timer.Drawn();
        },
        [&](const std::string& mark) {
            std::string pushError;
            if (!window->PushEvents(events.At(mark), pushError))
                shotError = pushError;
            pad.Queue(events.PadAt(mark));
            auto it = shotsAtMarks.find(mark);
            if (it == shotsAtMarks.end())
                return;
            if (auto failed = window->Screenshot(it->second))
                shotError = *failed;
            else
                std::cout << "screenshot at mark \"" << mark << "\": " << it->second.string()
                          << '\n';
        });
    const int status = runner.Run();
    (status == 0 ? std::cout : std::cerr) << runner.Message() << '\n';
    engine::AudioSink::Install(nullptr);
    if (screenshot) {
        if (auto failed = window->Screenshot(*screenshot)) {
            shotError = *failed;
        } else {
            std::cout << "screenshot: " << screenshot->string() << '\n';
        }
    }
    if (stats)
        std::cout << timer.Stats().Report();
    if (shotError) {
        std::cerr << "canyon play: " << *shotError << '\n';
        return 2;
    }
    return status;
}
