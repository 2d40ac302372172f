#include "app/attract/AttractRun.h"

#include <fstream>
#include <string>
#include <system_error>

#include "app/attract/AttractStory.h"
#include "app/runner/Scenario.h"
#include "app/runner/ScenarioRunner.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Trace.h"

namespace fs = std::filesystem;

namespace {

// The lines the log file holds: it may not have been writable.
long LinesIn(const fs::path& file) {
    std::ifstream in(file);
    long lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return in.eof() ? lines : -1;
}

std::string ScenesVisited() {
    std::string path;
    for (const auto& entry : engine::Trace::Entries()) {
        if (entry.value("kind", "") == "scene")
            path += (path.empty() ? "" : " -> ") + entry.value("name", "?");
    }
    return path;
}

}  // namespace

AttractRun::AttractRun(RuntimeOptions options) : options(std::move(options)) {}

fs::path AttractRun::DefaultLogFile(const RuntimeOptions& options) {
    // The run itself plays in a fresh store of its own; its log stays in the player's folder.
    const fs::path home = options.homeFolder.value_or(engine::Application::WritableFolder());
    return home / "attract.log";
}

int AttractRun::Run(std::ostream& out, std::ostream& err) {
    const fs::path file = options.dataFolder / "attract" / "attract.json";
    Scenario attract;
    if (auto error = Scenario::Load(file.string(), attract)) {
        err << *error << '\n';
        return 2;
    }
    const fs::path logFile = options.logFile.value_or(DefaultLogFile(options));
    options.logFile = logFile;
    std::error_code ec;
    fs::create_directories(logFile.parent_path(), ec);

    out << "Canyon Strike, headless: the attract run, a first start to level 0 played by the "
           "autopilot\n";
    ScenarioRunner runner(std::move(attract), options);
    AttractStory story(out);
    runner.SetFrameObserver([&] {
        if (const engine::World* world = engine::World::CurrentOrNull())
            story.AfterFrame(*world);
    });
    const int status = runner.Run();
    engine::DebugLog::CloseFile();
    const long logged = static_cast<long>(engine::DebugLog::Entries().size());
    out << "-- attract run " << (status == 0 ? "finished" : "stopped") << " after "
        << runner.FramesRun() << " frames\n"
        << "   scenes: " << ScenesVisited() << '\n';
    if (LinesIn(logFile) == logged) {
        out << "   the game's debug log (" << logged << " lines): " << logFile.string()
            << " (--print-log prints it here)\n";
    } else {
        out << "   the game's debug log (" << logged << " lines) could not be written to "
            << logFile.string() << " (--print-log prints it here)\n";
    }
    out << "   " << runner.Message() << '\n';
    return status;
}
