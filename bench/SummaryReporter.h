#pragma once

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

/// One row of the closing table: an engine figure, the floor it is held
/// against (a benchmark of plain C++ doing the same work) and its target.
struct SummaryLine {
    enum class Target { None, MaxNs, MaxRatio };

    std::string figure;
    std::string engineRun;  // benchmark name without the time-type suffix
    std::string floorRun;
    Target target = Target::None;
    double limit = 0;
    std::string counter = "ns_per_item";
};

/// The console output as usual, then a table of every figure against its
/// floor and target. A figure repeated (--benchmark_repetitions) counts by
/// its median.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    SummaryReporter(OutputOptions options, std::vector<SummaryLine> lines)
        : benchmark::ConsoleReporter(options), lines(std::move(lines)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            for (const auto& [counter, value] : run.counters) {
                std::string key = name + "|" + counter;
                if (run.run_type == Run::RT_Iteration) {
                    samples[key].push_back(value.value);
                } else if (run.aggregate_name == "median") {
                    medians[key] = value.value;
                }
            }
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        std::ostream& out = GetOutputStream();
        char row[256];
        std::snprintf(row, sizeof row, "\n%-44s %12s %12s %8s %12s  %s\n", "figure", "engine ns",
                      "floor ns", "ratio", "target", "result");
        out << row << std::string(100, '-') << "\n";
        for (const SummaryLine& line : lines) {
            double engine = Value(line.engineRun, line.counter);
            double floor = line.floorRun.empty() ? -1 : Value(line.floorRun, line.counter);
            if (engine < 0)
                continue;  // filtered out of this run
            double ratio = floor > 0 ? engine / floor : -1;
            char target[32] = "-";
            const char* result = "";
            if (line.target == SummaryLine::Target::MaxNs) {
                std::snprintf(target, sizeof target, "<= %.0f ns", line.limit);
                result = engine <= line.limit ? "ok" : "MISS";
            } else if (line.target == SummaryLine::Target::MaxRatio) {
                std::snprintf(target, sizeof target, "<= %.2fx", line.limit);
                result = ratio < 0 ? "no floor" : ratio <= line.limit ? "ok" : "MISS";
            }
            char floorText[32] = "-";
            char ratioText[32] = "-";
            if (floor >= 0)
                std::snprintf(floorText, sizeof floorText, "%.1f", floor);
            if (ratio >= 0)
                std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
            std::snprintf(row, sizeof row, "%-44s %12.1f %12s %8s %12s  %s\n", line.figure.c_str(),
                          engine, floorText, ratioText, target, result);
            out << row;
        }
        out.flush();
    }

  private:
    /// The median of a figure's repetitions; -1 when it did not run.
    double Value(const std::string& run, const std::string& counter) const {
        std::string key = run + "|" + counter;
        if (auto it = medians.find(key); it != medians.end())
            return it->second;
        auto it = samples.find(key);
        if (it == samples.end() || it->second.empty())
            return -1;
        std::vector<double> sorted = it->second;
        std::sort(sorted.begin(), sorted.end());
        size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    std::vector<SummaryLine> lines;
    std::map<std::string, std::vector<double>> samples;
    std::map<std::string, double> medians;
};

/// Times the benchmark's loop whole: `loop` runs `for (auto _ : state)`; per-item figures
/// come from it.
template <class Loop>
double NsPerIteration(benchmark::State& state, Loop&& loop) {
    const auto start = std::chrono::steady_clock::now();
    loop();
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

/// The shared main: registration done by the caller, then a run with the summary table.
inline int RunWithSummary(int argc, char** argv, std::vector<SummaryLine> summary) {
    // The verdicts read the median of several runs unless told otherwise.
    std::vector<char*> args(argv, argv + argc);
    bool repeats = false;
    for (char* a : args) repeats = repeats || std::string(a).starts_with("--benchmark_repetitions");
    static char kRepeat[] = "--benchmark_repetitions=3";
    if (!repeats)
        args.push_back(kRepeat);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                         : benchmark::ConsoleReporter::OO_Tabular;
    SummaryReporter reporter(options, std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
