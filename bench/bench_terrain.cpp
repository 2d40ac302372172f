// The terrain's mesh on a level-sized canyon (190 m x 165 m, 2 m cells, as level 4): cutting
// it into chunks, and one frame's culling of the chunks by a camera on the floor and by the
// sun's shadow box, with the share of the triangles each keeps and the draws (counters),
// by chunk size.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics/Heightfield.h"
#include "frontend/FrustumCuller.h"
#include "frontend/ShadowFit.h"
#include "frontend/TerrainMesh.h"

namespace {

using engine::Vector3;

engine::Heightfield LevelCanyon() {
    engine::TerrainParams p;
    p.areaMin = {-60, 0, -75};
    p.areaMax = {130, 0, 90};
    p.floorCorners = {{-20, 0, -35}, {90, 0, 50}};
    p.wallWidth = 18;
    p.wallHeight = 26;
    p.roughness = 3;
    p.riverbed = {{-60, 0, 0}, {35, 0, -5}, {130, 0, 10}};
    p.riverbedWidth = 8;
    std::string error;
    return engine::Heightfield::Build(p, error);
}

FrustumCuller::Sphere Bounds(const TerrainMesh::Band& band) {
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (const PrimitiveMesh::Vertex& v : band.vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
               std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                std::max(high.z, v.position.z)};
    }
    FrustumCuller::Sphere sphere{(low + high) * 0.5f, 0};
    for (const PrimitiveMesh::Vertex& v : band.vertices)
        sphere.radius = std::max(sphere.radius, Vector3::Distance(v.position, sphere.centre));
    return sphere;
}

void BM_TerrainChunks(benchmark::State& state) {
    const engine::Heightfield field = LevelCanyon();
    for (auto _ : state) benchmark::DoNotOptimize(TerrainMesh::Chunks(field));
    state.counters["cells"] = field.CellsX() * field.CellsZ();
}
BENCHMARK(BM_TerrainChunks)->Unit(benchmark::kMillisecond);

// The player's camera on the floor looking down the canyon, and the sun's box fitted to it.
void BM_TerrainCulling(benchmark::State& state) {
    const engine::Heightfield field = LevelCanyon();
    struct Part {
        FrustumCuller::Sphere bounds;
        size_t triangles;
        bool casts;
    };
    std::vector<Part> parts;
    size_t total = 0;
    for (const TerrainMesh::Chunk& chunk :
         TerrainMesh::Chunks(field, static_cast<int>(state.range(0)))) {
        for (const TerrainMesh::Band& band : chunk.bands) {
            parts.push_back({Bounds(band), band.vertices.size() / 3, band.castsShadow});
            total += band.vertices.size() / 3;
        }
    }
    const Vector3 eye{10, 2.5f, 5};
    const engine::Quaternion look = engine::Quaternion::Euler(8, 90, 0);
    const float fov = 60, aspect = 16.0f / 9;
    const Matrix4 view = Matrix4::Perspective(fov, aspect, 0.1f, 1500) * Matrix4::View(eye, look);
    const Matrix4 sun = ShadowFit::LightViewProj({eye, look, fov, aspect, 0.1f},
                                                 Vector3{0.4f, 0.8f, 0.3f}.Normalized(), 70,
                                                 2048, 120);
    size_t seen = 0, cast = 0;
    for (auto _ : state) {
        const FrustumCuller viewCuller(view), sunCuller(sun);
        seen = cast = 0;
        for (const Part& part : parts) {
            if (viewCuller.Visible(part.bounds))
                seen += part.triangles;
            if (part.casts && sunCuller.Visible(part.bounds))
                cast += part.triangles;
        }
        benchmark::DoNotOptimize(seen + cast);
    }
    state.counters["draws"] = static_cast<double>(parts.size());
    state.counters["view_share"] = static_cast<double>(seen) / static_cast<double>(total);
    state.counters["shadow_share"] = static_cast<double>(cast) / static_cast<double>(total);
}
// The argument: cells along a chunk's side (the game's is TerrainMesh::kChunkCells).
BENCHMARK(BM_TerrainCulling)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
