// A whole level headless: the frame loop of the gameplay scene with the
// autopilot fighting through it, from Play to the result dialog, over and
// over. Its cost per frame gives the frames per second one core can run.

#include <benchmark/benchmark.h>

#include <chrono>

#include "SummaryReporter.h"
#include "app/autoplay/AutoplaySession.h"

namespace bench {

constexpr long kMaxFramesPerRun = 60 * 300;

void LevelFrame(benchmark::State& state) {
    RuntimeOptions options;
    options.dataFolder = CANYON_DATA_DIR;
    AutoplaySession session(options, "Hard", 1);
    if (auto error = session.Boot()) {
        state.SkipWithError(error->c_str());
        return;
    }
    const auto level = static_cast<int32_t>(state.range(0));
    session.StartLevel(level);
    long frames = 0, runFrames = 0, restarts = 0;
    std::chrono::nanoseconds stepping{0};
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const AutopilotOutcome outcome = session.StepFrame();
        stepping += std::chrono::steady_clock::now() - begin;
        if (outcome != AutopilotOutcome::Playing || ++runFrames > kMaxFramesPerRun) {
            state.PauseTiming();
            session.StartLevel(level);
            runFrames = 0;
            ++restarts;
            state.ResumeTiming();
        }
        ++frames;
    }
    const double nsPerFrame = static_cast<double>(stepping.count()) / static_cast<double>(frames);
    state.counters["ns_per_item"] = nsPerFrame;
    state.counters["frames_per_s"] = 1e9 / nsPerFrame;
    state.counters["runs"] = static_cast<double>(restarts + 1);
}

}  // namespace bench

int main(int argc, char** argv) {
    // Level 4 holds the most soldiers (35); level 9 the most kinds of fight.
    benchmark::RegisterBenchmark("Level/Frame", bench::LevelFrame)
        ->Arg(4)
        ->Arg(9)
        ->MinTime(3.0)
        ->Unit(benchmark::kMicrosecond);
    using Target = bench::SummaryLine::Target;
    return bench::RunWithSummary(
        argc, argv,
        {{"level 4 frame, full combat (ns per frame)", "Level/Frame/4", "",
          Target::MaxNs, 50000},
         {"level 9 frame, full combat (ns per frame)", "Level/Frame/9", "",
          Target::MaxNs, 50000}});
}
