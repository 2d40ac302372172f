// Reading a model from memory: the test figure (84 triangles, a three-joint skin, one clip),
// and every model file of a folder given as CANYON_MODELS_DIR (the game's data/models/ when
// it has one), each read whole and checked as the game reads it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ModelCache.h"
#include "engine/render/ModelLoader.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_LoadFigure(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = Bytes(fs::path(CANYON_TEST_MODELS) / "figure.glb");
    for (auto _ : state) {
        auto result = engine::ModelLoader::LoadBytes(bytes, "figure.glb");
        if (!result.Ok())
            state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadFigure);

void BM_LoadFolder(benchmark::State& state) {
    const char* folder = std::getenv("CANYON_MODELS_DIR");
    const fs::path models = folder ? fs::path(folder) : fs::path(CANYON_DATA_DIR) / "models";
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(models, error)) {
        const std::string name = item.path().filename().string();
        if (engine::ModelCache::IsModelFileName(name))
            files.emplace_back(name, Bytes(item.path()));
    }
    if (files.empty()) {
        state.SkipWithError("no model files (set CANYON_MODELS_DIR)");
        return;
    }
    for (auto _ : state) {
        for (const auto& [name, bytes] : files)
            benchmark::DoNotOptimize(engine::ModelLoader::LoadBytes(bytes, name));
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_LoadFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
