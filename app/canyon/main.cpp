#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/attract/AttractRun.h"
#include "app/canyon/AutoplayCommand.h"
#include "app/canyon/PlayCommand.h"
#include "app/runner/Scenario.h"
#include "app/runner/ScenarioRunner.h"
#include "app/runtime/DataFolder.h"
#include "app/runtime/GameRuntime.h"

namespace {

// The --data option, whose absence sends the data folder's look-up elsewhere.
CLI::Option* AddRuntimeOptions(CLI::App& app, RuntimeOptions& options) {
    CLI::Option* data =
        app.add_option("--data", options.dataFolder,
                       "read-only data folder (default: $CANYON_DATA, else beside the program: "
                       "../share/canyon-strike installed, the checkout's data/ built)");
    app.add_option(
        "--home", options.homeFolder,
        "writable folder for the store and the icon cache "
        "(default: $XDG_DATA_HOME/canyon-strike; a fresh temporary folder for scenarios)");
    app.add_option("--settings", options.settingsFile,
                   "settings file (default: <data>/settings.json)");
    app.add_option("--set", options.settingOverrides, "override a setting: key=value")
        ->type_name("KEY=VALUE");
    app.add_option("--platform", options.platform,
                   "platform name; \"Android\" simulates the phone");
    app.add_flag("--offline", options.offline, "no network reachability");
    app.add_option("--log", options.logFile,
                   "write the game's debug log to FILE (the attract run's default: "
                   "attract.log in the --home folder)");
    app.add_option("--trace", options.traceFile, "write the trace (JSON lines) to FILE");
    app.add_flag("--print-log", options.echoLog, "print the debug log on standard output");
    return data;
}

// The folder named by --data, else the one found; a problem is printed (exit status 2).
bool ChooseDataFolder(const CLI::Option& dataOption, RuntimeOptions& options) {
    std::optional<std::string> problem;
    if (dataOption.count() > 0) {
        problem = DataFolder::Problem(options.dataFolder);
    } else {
        DataFolder::Found found =
            DataFolder::Locate(std::getenv("CANYON_DATA"), DataFolder::RunningProgram());
        problem = found.problem;
        options.dataFolder = found.folder;
    }
    if (problem)
        std::cerr << "canyon: " << *problem << '\n';
    return !problem;
}

// Runs every file even after a failure and sums up at the end. With 3 passed, 1 failed and 1
// invalid, the summary says "3 passed, 2 failed" and the status is 2.
int RunScenarios(const std::vector<std::string>& files, const RuntimeOptions& options) {
    int passed = 0, failed = 0, invalid = 0;
    for (const std::string& file : files) {
        Scenario scenario;
        // A file that does not load counts as invalid, and the remaining files still run.
        if (auto error = Scenario::Load(file, scenario)) {
            std::cerr << error.value() << '\n';
            ++invalid;
            continue;
        }
        // A new runner per file; the scenario is moved into it and must not be used here
        // afterwards.
        ScenarioRunner runner(std::move(scenario), options);
        int status = runner.Run();
        (status == 0 ? std::cout : std::cerr) << runner.Message() << '\n';
        if (status == 0)
            ++passed;
        if (status == 1)
            ++failed;
        // A run can also turn out invalid after its file loaded, so both cases feed the same
        // counter.
        if (status == 2)
            ++invalid;
    }
    std::cout << "scenarios: " << passed << " passed, " << failed + invalid << " failed\n";
    // Invalid outranks failed, so 1 is returned only when every file could be run.
    if (invalid)
        return 2;
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Canyon Strike: a single-player 3D action game.\n"
        "  canyon                  play: in a window when there is a display, else the headless\n"
        "                          attract run\n"
        "  canyon --headless       the attract run, a first start to level 0 won by the\n"
        "                          autopilot, told one line a step (its debug log goes to\n"
        "                          attract.log in the game's folder; --print-log prints it)\n"
        "  canyon autoplay --all   the autopilot plays the ten levels: one line each, then a\n"
        "                          summary (--mode Easy|Medium|Hard)\n"
        "The data is found with --data, else $CANYON_DATA, else beside the program."};
    app.set_version_flag("--version", std::string("canyon ") + CANYON_VERSION);
    app.fallthrough();
    RuntimeOptions options;
    const CLI::Option* dataOption = AddRuntimeOptions(app, options);

    std::vector<std::string> scenarioFiles;
    CLI::App* runScenario = app.add_subcommand(
        "run-scenario",
        "run scenario files headless with a fixed frame step; exit 0 when every expectation "
        "held, 1 when one failed (the step is named), 2 when a file is invalid");
    runScenario->add_option("files", scenarioFiles, "scenario files (JSON)")->required();
    runScenario->footer(R"(A scenario file is a JSON object:
  settings, prefs, globals   set before the first scene
  files    {"home/NAME": "src", "data/PATH": "src" or {"encrypt": "src"}}
  serve    {"/path": {"status", "body" | "body_file", "delay_ms", "drip_bytes_per_s",
                      "endless", "headers", "content_type"}}: a loopback server; ${SERVER}
           in any string (and in copied and served files) becomes its address
  start    the first scene (default: build index 0)
  steps    a list, each one of:
    frames N [dt]   seconds S   until {expectation} [max_seconds, default 60]
    repeat N steps [...] until {expectation}
    call "SEL.Handler" [arg]   click "SEL"   send "SEL" message [arg | damage point from]
    set {"SEL.field" or "Static.name" or "time_scale": value}   key "back"
    shoot "SEL" from "SEL"
    teleport "SEL" to [x, y, z] or "SEL"   mark "name"   restart true or "Scene"
    autopilot true|false   the autopilot plays before each frame (menus excepted)
    expect {expectation}
Expectations: field, globals, pref, active, count, text, time_scale, scene, log, log_count,
  no_log, trace, trace_count, trace_order, no_trace; since "mark" limits log and trace
  checks to what came after it; approx sets the number tolerance (default 1e-4).
Selectors: Path/To/Object, tag:TAG, type:Type; a trailing * means every match;
  :Type or :Type[1] picks a component, .Name a handler or field; statics are
  Class.member or Namespace::Class.member.
The options of canyon (--data, --home, --settings, --set, --platform, --offline, --log,
--trace, --print-log) may stand before or after run-scenario.)");

    AutoplayCommand autoplay(app, options);
    PlayCommand play(app, options);
    bool headless = false;
    app.add_flag("--headless", headless, "never open a window: the headless attract run");

    CLI11_PARSE(app, argc, argv);
    // Every command plays from the data folder: without one each level would only time out.
    if (!ChooseDataFolder(*dataOption, options))
        return 2;
    if (autoplay.Chosen())
        return autoplay.Run();
    if (*runScenario)
        return RunScenarios(scenarioFiles, options);
    if (!headless && (play.Chosen() || PlayCommand::DisplayAvailable()))
        return play.Run();
    return AttractRun(options).Run(std::cout, std::cerr);
}
