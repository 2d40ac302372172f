// Physics costs: ray casts against a level of 1,000 colliders, held against
// a brute-force loop over the same shapes (what the broad phase saves), and
// the cost of a physics step with bodies falling among them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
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

constexpr int kRays = 1024;

struct Ray {
    Vector3 origin, direction;
};

/// A level: a 240 m ground and `count` crates, barrels and rocks on and
/// above it, rotated every way; the same every run.
std::vector<SceneObject*> BuildLevel(World& world, int count) {
    std::mt19937 random(1234);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<SceneObject*> objects;
    SceneObject* ground = world.CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({240, 1, 240});
    for (int i = 1; i < count; ++i) {
        SceneObject* o = world.CreateObject("Prop");
        o->GetTransform().SetPosition({uniform(-100, 100), uniform(0, 12), uniform(-100, 100)});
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

/// Shots from head height across the level, 100 m long.
std::vector<Ray> Shots() {
    std::mt19937 random(99);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    std::vector<Ray> rays(kRays);
    for (Ray& r : rays) {
        r.origin = {uniform(-90, 90), 1.7f, uniform(-90, 90)};
        r.direction = Vector3(uniform(-1, 1), uniform(-0.3f, 0.1f), uniform(-1, 1)).Normalized();
    }
    return rays;
}

void SetRayCounters(benchmark::State& state, double iterationNs, double hits) {
    double rays = static_cast<double>(std::max<int64_t>(state.iterations(), 1)) * kRays;
    state.SetItemsProcessed(static_cast<int64_t>(rays));
    state.counters["ns_per_item"] = iterationNs / kRays;
    state.counters["rays_per_s"] = 1e9 / (iterationNs / kRays);
    state.counters["hit_share"] = hits / rays;
}

/// Raycast through the physics world, nothing moving between casts.
void RaycastEngine(benchmark::State& state) {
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

/// The floor: the same shapes, every one tested by every ray.
void RaycastBruteForce(benchmark::State& state) {
    World world;
    BuildLevel(world, static_cast<int>(state.range(0)));
    std::vector<engine::Shape> shapes;
    world.ForEachObject([&](SceneObject& o) {
        shapes.push_back(o.GetComponent<engine::Collider>()->WorldShape());
    });
    std::vector<Ray> rays = Shots();
    double hits = 0;
    double ns = NsPerIteration(state, [&] {
        for (auto _ : state) {
            for (const Ray& r : rays) {
                float best = 100;
                bool found = false;
                for (const engine::Shape& s : shapes) {
                    engine::RayShapeHit h;
                    if (engine::RayShape(s, r.origin, r.direction, best, h)) {
                        best = h.distance;
                        found = true;
                    }
                }
                hits += found;
                benchmark::DoNotOptimize(best);
            }
        }
    });
    SetRayCounters(state, ns, hits);
}

/// One physics step: 1,000 static colliders and `range(0)` barrels falling
/// onto the ground and each other.
void StepWithBodies(benchmark::State& state) {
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

std::vector<SummaryLine> SummaryLines() {
    using Target = SummaryLine::Target;
    return {
        // A frame's budget: 100 casts in at most 1 ms.
        {"ray cast, 1000 colliders (ns per ray)", "Raycast/Engine/1000", "Raycast/BruteForce/1000",
         Target::MaxNs, 10000},
        {"ray cast, 1000 colliders, one moved per cast", "Raycast/EngineMoving/1000",
         "Raycast/BruteForce/1000", Target::MaxNs, 10000},
        {"ray cast, 10000 colliders", "Raycast/Engine/10000", "Raycast/BruteForce/10000",
         Target::None, 0},
        {"physics step, 1000 static + 0 bodies", "Step/Bodies/0", "", Target::None, 0},
        {"physics step, 1000 static + 100 bodies", "Step/Bodies/100", "", Target::MaxNs, 2e6},
    };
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

void RegisterBenchmarks() {
    benchmark::RegisterBenchmark("Raycast/Terrain", RaycastTerrain)->Arg(0)->Arg(1);
    benchmark::RegisterBenchmark("Raycast/Engine", RaycastEngine)->Arg(1000)->Arg(10000);
    benchmark::RegisterBenchmark("Raycast/EngineMoving", RaycastEngineMoving)->Arg(1000);
    benchmark::RegisterBenchmark("Raycast/BruteForce", RaycastBruteForce)->Arg(1000)->Arg(10000);
    benchmark::RegisterBenchmark("Step/Bodies", StepWithBodies)->Arg(0)->Arg(100);
}

}  // namespace bench

int main(int argc, char** argv) {
    engine::RegisterPhysicsTypes();
    bench::RegisterBenchmarks();
    return bench::RunWithSummary(argc, argv, bench::SummaryLines());
}
