// Loading a scene file: the text parsed and checked into a description, then built into a
// fresh world (inside a build, as a scene load runs). Two shapes of file: N roots with no
// references, and N roots each holding one reference to another root, so the cost of
// finding what a reference names shows. Each is reported a root, to read linearity off.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneDescription.h"
#include "engine/data/SceneFile.h"

namespace {

// Roots "O0".."On-1"; with references each names a root further on ("@O<j>").
std::string SceneText(int roots, bool withReferences) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < roots; ++i) {
        nlohmann::json o = {{"name", "O" + std::to_string(i)}, {"position", {i, 0, 0}}};
        if (withReferences) {
            const int target = (i * 7919 + 1) % roots;
            o["components"] = {{{"type", "JointAttachment"},
                                {"holder", "@O" + std::to_string(target)},
                                {"joint", "Hand_R"}}};
        }
        objects.push_back(std::move(o));
    }
    return nlohmann::json{{"scene", "Bench"}, {"objects", objects}}.dump();
}

void LoadScene(benchmark::State& state, bool withReferences) {
    engine::RegisterEngineTypes();
    const int roots = static_cast<int>(state.range(0));
    const std::string text = SceneText(roots, withReferences);
    for (auto _ : state) {
        nlohmann::json document;
        if (auto error = engine::JsonFile::Parse(text, document)) {
            state.SkipWithError(error->c_str());
            return;
        }
        engine::SceneDescription scene;
        if (auto error = engine::SceneFile::Parse(document, "bench.json", "Bench", scene)) {
            state.SkipWithError(error->c_str());
            return;
        }
        engine::World world;
        world.BeginBuild();
        engine::SceneFile::Build(scene, world);
        world.EndBuild();
        benchmark::DoNotOptimize(world);
    }
    state.counters["per_root_us"] =
        benchmark::Counter(double(roots) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void LoadRoots(benchmark::State& state) {
    LoadScene(state, false);
}
void LoadReferences(benchmark::State& state) {
    LoadScene(state, true);
}

BENCHMARK(LoadRoots)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadReferences)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
