// Physics costs: ray casts against levels of props, a physics step with bodies
// falling among them, and how the two costs that should not grow with the level
// (a step where nothing moves, the first ray cast after one prop moved) scale
// from 1,000 to 100,000 colliders. Every verdict reads the median of several
// repetitions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SummaryReporter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Heightfield.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"

namespace bench {

using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::SceneObject;
using engine::Vector3;
using engine::World;

// Rays cast in one benchmark iteration. Counters per ray divide by it, so changing it alters the
// length of an iteration but not the unit of the results.
constexpr int kRays = 1024;

// Callers cast along direction with a length in metres, so it has to be a unit vector.
struct Ray {
    Vector3 origin, direction;
};

/// A level: a ground 2.4 `halfSize` across and `count` crates, barrels and
/// rocks on and above it within `halfSize` of the middle, rotated every way;
/// the same every run.
std::vector<SceneObject*> BuildLevel(World& world, int count, float halfSize = 100) {
    std::mt19937 random(1234);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<SceneObject*> objects;
    SceneObject* ground = world.CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({2.4f * halfSize, 1, 2.4f * halfSize});
    for (int i = 1; i < count; ++i) {
        SceneObject* o = world.CreateObject("Prop");
        o->GetTransform().SetPosition(
            {uniform(-halfSize, halfSize), uniform(0, 12), uniform(-halfSize, halfSize)});
        o->GetTransform().SetEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
        switch (i % 3) {
            case 0:
                o->AddComponent<engine::BoxCollider>()->SetSize(
                    {uniform(0.5f, 3), uniform(0.5f, 3), uniform(0.5f, 3)});
                break;
            case 1:
                o->AddComponent<engine::SphereCollider>()->SetRadius(uniform(0.3f, 1.5f));
                break;
            default: {
                auto* c = o->AddComponent<engine::CapsuleCollider>();
                c->SetRadius(uniform(0.3f, 0.8f));
                c->SetHeight(uniform(1.5f, 4));
                break;
            }
        }
        objects.push_back(o);
    }
    return objects;
}

/// Shots from head height across a level of `halfSize`, 100 m long.
std::vector<Ray> Shots(float halfSize = 100) {
    std::mt19937 random(99);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<Ray> rays(kRays);
    for (Ray& r : rays) {
        r.origin = {uniform(-0.9f * halfSize, 0.9f * halfSize), 1.7f,
                    uniform(-0.9f * halfSize, 0.9f * halfSize)};
        r.direction = Vector3(uniform(-1, 1), uniform(-0.3f, 0.1f), uniform(-1, 1)).Normalized();
    }
    return rays;
}

// Takes the time of one iteration but the hits of all iterations, hence the two divisors. For
// example, 1,024,000 ns per iteration is 1000 ns per ray and a million rays per second. The floor
// of one iteration keeps hit_share from dividing by zero.
void SetRayCounters(benchmark::State& state, double iterationNs, double hits) {
    double rays = static_cast<double>(std::max<int64_t>(state.iterations(), 1)) * kRays;
    state.SetItemsProcessed(static_cast<int64_t>(rays));
    state.counters["ns_per_item"] = iterationNs / kRays;
    state.counters["rays_per_s"] = 1e9 / (iterationNs / kRays);
    state.counters["hit_share"] = hits / rays;
}

/// A level kept between the benchmarks and repetitions that share its size, as
/// building 100,000 colliders takes longer than measuring them. One World at a
/// time: benchmarks that build their own call ReleaseSharedLevel first.
struct SharedLevel {
    int count = 0;
    std::unique_ptr<World> world;
    PhysicsWorld* physics = nullptr;
    std::vector<SceneObject*> props;
    bool hasBodies = false;
};

SharedLevel& SharedLevelStore() {
    static SharedLevel level;
    return level;
}

void ReleaseSharedLevel() {
    SharedLevel& level = SharedLevelStore();
    level.props.clear();
    level.physics = nullptr;
    level.world.reset();
    level.count = 0;
    level.hasBodies = false;
}

/// How far a level of `count` props spreads: as far as 10,000 props take at
/// the density of the other benchmarks' level, so that a ray meets as many
/// props on its way at every size and what grows is only how many the
/// physics could walk.
float SpreadOf(int count) {
    return 100 * std::sqrt(static_cast<float>(count) / 10000);
}

/// The level of `count` colliders, built on first use and settled: stepped
/// once and cast into once, so the timings see no first-time filing.
SharedLevel& LevelOf(int count) {
    SharedLevel& level = SharedLevelStore();
    if (level.count == count)
        return level;
    ReleaseSharedLevel();
    level.world = std::make_unique<World>();
    level.physics = &PhysicsWorld::Install(*level.world);
    level.props = BuildLevel(*level.world, count, SpreadOf(count));
    level.count = count;
    level.world->Step(1.0 / 60);
    RaycastHit hit;
    level.physics->Raycast({0, 1.7f, 0}, {1, 0, 0}, 100, engine::kAllLayers, hit);
    return level;
}

/// Raycast through the physics world, nothing moving between casts.
void RaycastEngine(benchmark::State& state) {
    ReleaseSharedLevel();
    World world;
    PhysicsWorld& physics = PhysicsWorld::Install(world);
    BuildLevel(world, static_cast<int>(state.range(0)));
    world.Step(1.0 / 60);
    std::vector<Ray> rays = Shots();
    double hits = 0;
    double ns = NsPerIteration(state, [&] {
        for (auto _ : state) {
            for (const Ray& r : rays) {
                RaycastHit hit;
                hits += physics.Raycast(r.origin, r.direction, 100, engine::kAllLayers, hit);
            }
        }
    });
    SetRayCounters(state, ns, hits);
}

/// As above, with one prop moved before every cast (a player walking while
/// shooting): the cast must see it where it is now.
void RaycastEngineMoving(benchmark::State& state) {
    ReleaseSharedLevel();
    World world;
    PhysicsWorld& physics = PhysicsWorld::Install(world);
    std::vector<SceneObject*> props = BuildLevel(world, static_cast<int>(state.range(0)));
    world.Step(1.0 / 60);
    std::vector<Ray> rays = Shots();
    double hits = 0;
    float t = 0;
    double ns = NsPerIteration(state, [&] {
        for (auto _ : state) {
            for (const Ray& r : rays) {
                t += 0.01f;
                props[7]->GetTransform().SetPosition({std::sin(t) * 50, 1, std::cos(t) * 50});
                RaycastHit hit;
                hits += physics.Raycast(r.origin, r.direction, 100, engine::kAllLayers, hit);
            }
        }
    });
    SetRayCounters(state, ns, hits);
}

/// One physics step: 1,000 static colliders and `range(0)` barrels falling
/// onto the ground and each other.
void StepWithBodies(benchmark::State& state) {
    ReleaseSharedLevel();
    World world;
    PhysicsWorld& physics = PhysicsWorld::Install(world);
    BuildLevel(world, 1000);
    std::mt19937 random(5);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject* barrel = world.CreateObject("Barrel");
        barrel->GetTransform().SetPosition({uniform(-20, 20), uniform(15, 30), uniform(-20, 20)});
        auto* c = barrel->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.2f);
        barrel->AddComponent<engine::Rigidbody>();
    }
    for (int i = 0; i < 100; ++i) physics.Step(0.02);  // falling and landing, not the first step
    double ns = NsPerIteration(state, [&] {
        for (auto _ : state) physics.Step(0.02);
    });
    state.counters["ns_per_item"] = ns;
}

/// Rays against a level's canyon terrain alone: 0, sight lines between men on the floor
/// (the common case); 1, level shots out across the floor into the cliffs (a walk over
/// the cells on the way).
void RaycastTerrain(benchmark::State& state) {
    engine::TerrainParams p;
    p.areaMin = {-60, 0, -65};
    p.areaMax = {109, 0, 90};
    p.floorCorners = {{-20, 0, -25}, {69, 0, 50}};
    p.riverbed = {{-60, 0, 0}, {109, 0, 5}};
    std::string error;
    const engine::Heightfield field = engine::Heightfield::Build(p, error);
    const bool outwards = state.range(0) == 1;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-15, 64), z(-20, 45), turn(0, 6.2831853f);
    std::vector<Ray> rays(kRays);
    for (Ray& r : rays) {
        r.origin = {x(random), 1.6f, z(random)};
        if (outwards) {
            const float a = turn(random);
            r.direction = {std::cos(a), 0, std::sin(a)};
        } else {
            const Vector3 to{x(random), 1.2f, z(random)};
            r.direction = (to - r.origin).Normalized();
        }
    }
    double hits = 0;
    double ns = NsPerIteration(state, [&] {
        for (auto _ : state) {
            for (const Ray& r : rays) {
                engine::HeightfieldHit hit;
                hits += field.Raycast(r.origin, r.direction, outwards ? 300 : 20, hit);
            }
        }
    });
    SetRayCounters(state, ns, hits);
}

// --- costs that must not grow with the level -----------------------------------

/// One physics step of a level of `range(0)` static colliders, nothing moving.
void StepStaticOnly(benchmark::State& state) {
    SharedLevel& level = LevelOf(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) level.physics->Step(0.02);
    double ns = NsPerIteration(state, [&] {
        for (auto _ : state) level.physics->Step(0.02);
    });
    state.counters["ns_per_item"] = ns;
}

/// Casts the level's shots one an iteration, `before` running ahead of each, and reports
/// the time a cast and the share that hit.
template <class Before>
void CastShots(benchmark::State& state, SharedLevel& level, Before&& before) {
    std::vector<Ray> rays = Shots(SpreadOf(level.count));
    double hits = 0;
    size_t next = 0;
    double ns = NsPerIteration(state, [&] {
        for (auto _ : state) {
            before();
            const Ray& r = rays[next++ % rays.size()];
            RaycastHit hit;
            hits += level.physics->Raycast(r.origin, r.direction, 100, engine::kAllLayers, hit);
        }
    });
    state.counters["ns_per_item"] = ns;
    state.counters["hit_share"] =
        hits / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

/// One prop moved, then one ray cast: the cast must see the prop where it is now,
/// so it is the first query after a move every time.
void RaycastAfterOneMove(benchmark::State& state) {
    SharedLevel& level = LevelOf(static_cast<int>(state.range(0)));
    SceneObject* moved = level.props[7];
    float t = 0;
    CastShots(state, level, [&] {
        t += 0.01f;
        const float reach = 0.5f * SpreadOf(level.count);
        moved->GetTransform().SetPosition({std::sin(t) * reach, 1, std::cos(t) * reach});
    });
}

/// The same ray casts with nothing moved: what the cast itself costs.
void RaycastStillLevel(benchmark::State& state) {
    CastShots(state, LevelOf(static_cast<int>(state.range(0))), [] {});
}

/// One physics step with 100 barrels come to rest or still rolling among the
/// level's props: bodies that keep moving must cost what they are, not what
/// the level is.
void StepHundredBodiesAmong(benchmark::State& state) {
    SharedLevel& level = LevelOf(static_cast<int>(state.range(0)));
    if (!level.hasBodies) {
        std::mt19937 random(5);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        for (int i = 0; i < 100; ++i) {
            SceneObject* barrel = level.world->CreateObject("Barrel");
            barrel->GetTransform().SetPosition(
                {uniform(-20, 20), uniform(15, 30), uniform(-20, 20)});
            auto* c = barrel->AddComponent<engine::CapsuleCollider>();
            c->SetRadius(0.4f);
            c->SetHeight(1.2f);
            barrel->AddComponent<engine::Rigidbody>();
        }
        for (int i = 0; i < 100; ++i) level.physics->Step(0.02);
        level.hasBodies = true;
    }
    double ns = NsPerIteration(state, [&] {
        for (auto _ : state) level.physics->Step(0.02);
    });
    state.counters["ns_per_item"] = ns;
}

// --- verdicts ------------------------------------------------------------------

// Every figure runs five times and the table reads its median.
SummaryLine Reported(std::string figure, std::string run) {
    return {std::move(figure), std::move(run), "", SummaryLine::Target::None, 0};
}
SummaryLine AtMostNs(std::string figure, std::string run, double ns) {
    return {std::move(figure), std::move(run), "", SummaryLine::Target::MaxNs, ns};
}
/// At most `factor` times the figure of `baseRun` (the same work on a smaller level).
SummaryLine GrowsAtMost(std::string figure, std::string run, double factor, std::string baseRun) {
    return {std::move(figure), std::move(run), std::move(baseRun), SummaryLine::Target::MaxRatio,
            factor};
}

std::vector<SummaryLine> Verdicts() {
    return {
        // A frame's budget: 100 casts in at most 1 ms.
        AtMostNs("ray cast, 1000 colliders (ns per ray)", "Raycast/Engine/1000", 10000),
        AtMostNs("ray cast, 1000 colliders, one moved per cast", "Raycast/EngineMoving/1000",
                 10000),
        Reported("ray cast, 10000 colliders", "Raycast/Engine/10000"),
        Reported("physics step, 1000 static + 0 bodies", "Step/Bodies/0"),
        AtMostNs("physics step, 1000 static + 100 bodies", "Step/Bodies/100", 2e6),
        // What nothing moving costs a step, and what one move costs the next
        // ray cast, must not follow the size of the level: at most 3x from
        // 10,000 to 100,000 colliders, and no worse at 10,000 than it was
        // (102 us and 87 us when every step and query walked every collider).
        Reported("step, static colliders only, 1000", "Step/StaticOnly/1000"),
        AtMostNs("step, static colliders only, 10000", "Step/StaticOnly/10000", 102000),
        GrowsAtMost("step, static colliders only, 100000", "Step/StaticOnly/100000", 3,
                    "Step/StaticOnly/10000"),
        Reported("first ray cast after one move, 1000", "Raycast/AfterOneMove/1000"),
        AtMostNs("first ray cast after one move, 10000", "Raycast/AfterOneMove/10000", 87000),
        GrowsAtMost("first ray cast after one move, 100000", "Raycast/AfterOneMove/100000", 3,
                    "Raycast/AfterOneMove/10000"),
        Reported("the same cast with nothing moved, 1000", "Raycast/StillLevel/1000"),
        Reported("the same cast with nothing moved, 10000", "Raycast/StillLevel/10000"),
        Reported("the same cast with nothing moved, 100000", "Raycast/StillLevel/100000"),
        Reported("step, 100 bodies among 1000 still", "Step/HundredBodiesAmong/1000"),
        Reported("step, 100 bodies among 10000 still", "Step/HundredBodiesAmong/10000"),
        GrowsAtMost("step, 100 bodies among 100000 still", "Step/HundredBodiesAmong/100000", 3,
                    "Step/HundredBodiesAmong/10000"),
    };
}

void RegisterBenchmarks() {
    constexpr int kRepetitions = 5;
    benchmark::RegisterBenchmark("Raycast/Terrain", RaycastTerrain)->Arg(0)->Arg(1);
    benchmark::RegisterBenchmark("Raycast/Engine", RaycastEngine)
        ->Arg(1000)
        ->Arg(10000)
        ->Repetitions(kRepetitions);
    benchmark::RegisterBenchmark("Raycast/EngineMoving", RaycastEngineMoving)
        ->Arg(1000)
        ->Repetitions(kRepetitions);
    benchmark::RegisterBenchmark("Step/Bodies", StepWithBodies)
        ->Arg(0)
        ->Arg(100)
        ->Repetitions(kRepetitions);
    // By size, so each level is built once for both figures.
    for (int count : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("Step/StaticOnly", StepStaticOnly)
            ->Arg(count)
            ->Repetitions(kRepetitions);
        benchmark::RegisterBenchmark("Raycast/AfterOneMove", RaycastAfterOneMove)
            ->Arg(count)
            ->Repetitions(kRepetitions);
        benchmark::RegisterBenchmark("Raycast/StillLevel", RaycastStillLevel)
            ->Arg(count)
            ->Repetitions(kRepetitions);
        // Last for its size: it leaves the barrels in the level.
        benchmark::RegisterBenchmark("Step/HundredBodiesAmong", StepHundredBodiesAmong)
            ->Arg(count)
            ->Repetitions(kRepetitions);
    }
}

}  // namespace bench

int main(int argc, char** argv) {
    engine::RegisterPhysicsTypes();
    bench::RegisterBenchmarks();
    const int result = bench::RunWithSummary(argc, argv, bench::Verdicts());
    bench::ReleaseSharedLevel();
    return result;
}
