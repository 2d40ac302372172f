// Engine core costs, each against a floor of plain C++ doing the same work,
// measured in the same run. The closing table gives the ratios and targets.
//
// Per-item figures are net: the fixed cost of a frame (an empty world's Step,
// or the same world's Step without the work measured) is timed in the same
// benchmark and taken off before dividing by the item count.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SummaryReporter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TimedSequence.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace bench {

using engine::Behaviour;
using engine::ObjectRef;
using engine::SceneObject;
using engine::TimedSequence;
using engine::TypeRegistry;
using engine::World;

// Seconds per simulated frame, about 16.7 ms. Engine and floor runs step by the same amount.
constexpr double kFrame = 1.0 / 60;

// --- timing ------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double ElapsedNs(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

/// Mean time of one call of `call`: batches of at least a millisecond, the
/// median batch. This is the baseline a figure's own loop is set against.
template <class Call>
double NsPerCall(Call&& call) {
    // Doubles the batch until one batch lasts 1 ms, so that reading the clock hardly counts. A
    // call of 300 ns needs 4096 calls: 2048 take about 0.61 ms, 4096 about 1.23 ms. The cap of
    // 2^24 calls ends the search for a call too cheap to reach 1 ms.
    size_t batch = 1;
    for (;;) {
        Clock::time_point start = Clock::now();
        for (size_t i = 0; i < batch; ++i) call();
        if (ElapsedNs(start) >= 1e6 || batch >= (size_t{1} << 24))
            break;
        batch *= 2;
    }
    // Nine rounds of the chosen batch; nth_element puts the fifth smallest mean at index 4. A
    // round interrupted by the system therefore does not pull the result up as it would an
    // average.
    std::vector<double> means;
    for (int round = 0; round < 9; ++round) {
        Clock::time_point start = Clock::now();
        for (size_t i = 0; i < batch; ++i) call();
        means.push_back(ElapsedNs(start) / static_cast<double>(batch));
    }
    std::nth_element(means.begin(), means.begin() + means.size() / 2, means.end());
    return means[means.size() / 2];
}

/// Sets the net per-item figure: (iteration - baseline) / items.
void ReportNet(benchmark::State& state, double iterationNs, double baselineNs, double items) {
    // An iteration of 52000 ns with a baseline of 2000 ns and 1000 items gives 50 ns per item. The
    // result is not clamped, so noise can make a very small figure negative. The closing table
    // finds its values by these counter names.
    state.counters["iter_ns"] = iterationNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["ns_per_item"] = (iterationNs - baselineNs) / items;
}

double EmptyWorldStepNs() {
    World world;
    // One step before the timing keeps first-frame work out of the baseline.
    world.Step(kFrame);
    return NsPerCall([&] { world.Step(kFrame); });
}

/// 0 and 1 in equal numbers, shuffled the same way every run.
std::vector<int> ShuffledKinds(int count) {
    // A count of 4 starts as 0, 1, 0, 1 before the shuffle. The fixed seed gives the engine and
    // its floor the same order of types, and the mixed order denies the processor an alternating
    // pattern of call targets to learn.
    std::vector<int> kinds(count);
    for (int i = 0; i < count; ++i) kinds[i] = i % 2;
    std::mt19937 random(20240611);
    std::shuffle(kinds.begin(), kinds.end(), random);
    return kinds;
}

// --- behaviours ----------------------------------------------------------------

class DriftA : public Behaviour {
  public:
    void Update() override { value += engine::Time::DeltaTime(); }
    float value = 0;
};

// A second type with a different body, so that the update walk meets more than one override.
class DriftB : public Behaviour {
  public:
    void Update() override { value += 2 * engine::Time::DeltaTime(); }
    float value = 0;
};

// Unarmed, it still takes part in the update walk but schedules nothing, which lets InvokeEngine
// time the same world with and without the calls. The counter is shared by the instances and
// survives from run to run, so readers compare differences.
class Pinger : public Behaviour {
  public:
    void Update() override {
        if (armed)
            InvokeLater("Ping", 0);
    }
    void Ping() { ++pings; }
    bool armed = false;
    static inline int64_t pings = 0;
};

// Its sequence never ends: each pass counts itself and then waits for zero seconds, which hands
// control back until a later frame. SequenceEngine checks that this comes to one pass per frame.
class Waiter : public Behaviour {
  public:
    TimedSequence Loop() {
        for (;;) {
            ++resumes;
            co_await engine::WaitSeconds(0);
        }
    }
    static inline int64_t resumes = 0;
};

class HealthPart : public Behaviour {
  public:
    void ApplyDamage(int32_t amount) { health -= amount; }
    int32_t health = 0;
};

// Handles the same message name as HealthPart with a different effect, so one send has to reach
// handlers of two types.
class ArmourPart : public Behaviour {
  public:
    void ApplyDamage(int32_t amount) { absorbed += amount; }
    int32_t absorbed = 0;
};

/// The root of the spawn template: it aims through one of its children, so a
/// spawn has a reference to re-point.
class Turret : public Behaviour {
  public:
    float speed = 1;
    ObjectRef muzzle;
};

class TurretPart : public Behaviour {
  public:
    float speed = 1;
};

class Marker : public Behaviour {
  public:
    int32_t id = 0;
};

// Has to run before a benchmark adds one of these types to a world. The texts "Ping" and
// "ApplyDamage" are the ones InvokeLater and SendMessage are called with, so a name changed here
// must change there too.
void RegisterTypes() {
    TypeRegistry::Register<DriftA>("BenchDriftA").Field("value", &DriftA::value);
    TypeRegistry::Register<DriftB>("BenchDriftB").Field("value", &DriftB::value);
    TypeRegistry::Register<Pinger>("BenchPinger").Handler("Ping", &Pinger::Ping);
    TypeRegistry::Register<Waiter>("BenchWaiter");
    TypeRegistry::Register<HealthPart>("BenchHealth")
        .Field("health", &HealthPart::health)
        .Message("ApplyDamage", &HealthPart::ApplyDamage);
    TypeRegistry::Register<ArmourPart>("BenchArmour")
        .Field("absorbed", &ArmourPart::absorbed)
        .Message("ApplyDamage", &ArmourPart::ApplyDamage);
    TypeRegistry::Register<Turret>("BenchTurret")
        .Field("speed", &Turret::speed)
        .Field("muzzle", &Turret::muzzle);
    TypeRegistry::Register<TurretPart>("BenchTurretPart").Field("speed", &TurretPart::speed);
    TypeRegistry::Register<Marker>("BenchMarker").Field("id", &Marker::id);
}

// --- floors: plain C++ doing the same work -------------------------------------
// Outside an anonymous namespace and called through noinline loops, so the
// compiler cannot see every override and turn the virtual calls into direct ones.

struct PlainUpdater {
    // UpdateFloor owns its items through pointers to this base, so deleting them needs a virtual
    // destructor.
    virtual ~PlainUpdater() = default;
    virtual void Update(float dt) = 0;
};

struct PlainDriftA : PlainUpdater {
    void Update(float dt) override { value += dt; }
    float value = 0;
};

struct PlainDriftB : PlainUpdater {
    void Update(float dt) override { value += 2 * dt; }
    float value = 0;
};

[[gnu::noinline]] void UpdateAll(const std::vector<PlainUpdater*>& items, float dt) {
    for (PlainUpdater* item : items) item->Update(dt);
}

struct PlainPinger {
    void Ping() { ++pings; }
    int64_t pings = 0;
};

// Holds the address of its pinger, so the vector of pingers must not grow or move while calls are
// pending.
struct PlainInvoke {
    PlainPinger* target;
    void (PlainPinger::*method)();
};

/// Fires last frame's calls, then every pinger schedules one for the next frame.
[[gnu::noinline]] void PlainInvokeFrame(std::vector<PlainPinger>& pingers,
                                        std::vector<PlainInvoke>& pending,
                                        std::vector<PlainInvoke>& due) {
    // `due` is empty at this point, so the swap leaves `pending` empty and ready for new calls.
    // With 100 pingers a frame fires the 100 calls of the frame before and then queues 100 more.
    // Clearing keeps the capacity, so the two vectors stop allocating once both have grown.
    due.swap(pending);
    for (const PlainInvoke& call : due) (call.target->*call.method)();
    due.clear();
    for (PlainPinger& p : pingers) pending.push_back({&p, &PlainPinger::Ping});
}

/// A bare coroutine task and a scheduler that resumes it once its due time has come.
struct PlainTask {
    // A task starts suspended, so its creator has to resume it for the first time. It would also
    // stay suspended at its end, which keeps the coroutine frame until destroy is called. The
    // handle has no owner that does this, so the code that holds the task must.
    struct promise_type {
        PlainTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

struct PlainScheduler {
    struct Waiting {
        std::coroutine_handle<> handle;
        double due;
    };
    std::vector<Waiting> waiting;
    std::vector<Waiting> running;
    double now = 0;

    [[gnu::noinline]] void RunFrame(double step) {
        now += step;
        // Tasks that wait again push themselves into `waiting` while this loop walks `running`.
        // Keeping the two apart leaves the iteration valid and lets a task with a zero wait run
        // once per frame: one queued at time 0 is due at 0, resumes at 0.0167 and is next picked
        // up at 0.0333.
        running.swap(waiting);
        for (const Waiting& w : running) {
            if (w.due <= now) {
                w.handle.resume();
            } else {
                waiting.push_back(w);
            }
        }
        running.clear();
    }
};

struct PlainWait {
    PlainScheduler& scheduler;
    double seconds;
    // Suspends even for zero seconds. Were it ready at once, PlainLoop would spin without ever
    // returning to the scheduler.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        scheduler.waiting.push_back({handle, scheduler.now + seconds});
    }
    void await_resume() const noexcept {}
};

// The coroutine frame keeps both references, so the scheduler and the counter must outlive the
// task.
PlainTask PlainLoop(PlainScheduler& scheduler, int64_t& resumes) {
    for (;;) {
        ++resumes;
        co_await PlainWait{scheduler, 0};
    }
}

struct PlainReceiver {
    virtual ~PlainReceiver() = default;
    virtual void ApplyDamage(int32_t amount) = 0;
};

struct PlainHealth : PlainReceiver {
    void ApplyDamage(int32_t amount) override { health -= amount; }
    int32_t health = 0;
};

struct PlainArmour : PlainReceiver {
    void ApplyDamage(int32_t amount) override { absorbed += amount; }
    int32_t absorbed = 0;
};

// The receivers are already gathered, so the floor pays for the virtual calls but not for finding
// handlers by name.
[[gnu::noinline]] void SendToAll(const std::vector<PlainReceiver*>& receivers, int32_t amount) {
    for (PlainReceiver* r : receivers) r->ApplyDamage(amount);
}

/// A scene node as plain heap objects: a name, children and one component.
struct PlainNode;

struct PlainPart {
    virtual ~PlainPart() = default;
    float speed = 1;
    PlainNode* muzzle = nullptr;
};

// Children and parts are owned, while `parent` and a part's `muzzle` are plain links. Dropping the
// root therefore frees the whole tree, and since nodes live on the heap their addresses hold when
// a vector grows.
struct PlainNode {
    std::string name;
    PlainNode* parent = nullptr;
    std::vector<std::unique_ptr<PlainNode>> children;
    std::vector<std::unique_ptr<PlainPart>> parts;
};

// Copies depth first, linking each child to its new parent. A part is copied member by member, so
// its `muzzle` still points into the source until SpawnPlain changes it.
std::unique_ptr<PlainNode> CopyPlain(const PlainNode& source, PlainNode* parent) {
    auto copy = std::make_unique<PlainNode>();
    copy->name = source.name;
    copy->parent = parent;
    for (const auto& part : source.parts) copy->parts.push_back(std::make_unique<PlainPart>(*part));
    copy->children.reserve(source.children.size());
    for (const auto& child : source.children) {
        copy->children.push_back(CopyPlain(*child, copy.get()));
    }
    return copy;
}

[[gnu::noinline]] std::unique_ptr<PlainNode> SpawnPlain(const PlainNode& source) {
    std::unique_ptr<PlainNode> copy = CopyPlain(source, nullptr);
    // Index 2 is "Muzzle" in the order MakePlainTurret adds the children. The source needs at
    // least one part and three children.
    copy->parts[0]->muzzle = copy->children[2].get();  // the reference re-pointed
    return copy;
}

// Same shape as MakeTurretTemplate: a root and four children with one part each, five nodes in
// total. If one of the two changes, the spawn and destroy ratios stop comparing equal work.
std::unique_ptr<PlainNode> MakePlainTurret() {
    auto root = std::make_unique<PlainNode>();
    root->name = "Turret";
    root->parts.push_back(std::make_unique<PlainPart>());
    for (const char* name : {"Base", "Barrel", "Muzzle", "Sight"}) {
        auto child = std::make_unique<PlainNode>();
        child->name = name;
        child->parent = root.get();
        child->parts.push_back(std::make_unique<PlainPart>());
        root->children.push_back(std::move(child));
    }
    root->parts[0]->muzzle = root->children[2].get();
    return root;
}

// --- per-behaviour update ------------------------------------------------------

void UpdateEngine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const double fixedNs = EmptyWorldStepNs();
    World world;
    DriftA* probe = nullptr;
    for (int kind : ShuffledKinds(count)) {
        SceneObject* object = world.CreateObject("Drifter");
        if (kind == 0) {
            auto* a = object->AddComponent<DriftA>();
            // The first kind before the shuffle is 0, so a count of at least one is sure to yield
            // a DriftA to probe.
            if (!probe)
                probe = a;
        } else {
            object->AddComponent<DriftB>();
        }
    }
    world.Step(kFrame);  // starts
    // Read after the first step, so the check below sees just the updates of the timed loop.
    float before = probe->value;
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) world.Step(kFrame);
    });
    if (probe->value <= before)
        state.SkipWithError("behaviours did not update");
    ReportNet(state, frameNs, fixedNs, count);
}

void UpdateFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainUpdater>> owned;
    std::vector<PlainUpdater*> order;
    for (int kind : ShuffledKinds(count)) {
        if (kind == 0) {
            owned.push_back(std::make_unique<PlainDriftA>());
        } else {
            owned.push_back(std::make_unique<PlainDriftB>());
        }
        // `order` borrows from `owned`. Moving the owning pointers as that vector grows does not
        // move the objects themselves.
        order.push_back(owned.back().get());
    }
    float dt = static_cast<float>(kFrame);
    // Makes the compiler treat dt as unknown, so it cannot fold the constant into the updates.
    // ClobberMemory in the loop likewise forces the written values to count as used, so the work
    // is not dropped.
    benchmark::DoNotOptimize(dt);
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) {
            UpdateAll(order, dt);
            benchmark::ClobberMemory();
        }
    });
    ReportNet(state, frameNs, 0, count);
}

void EmptyStep(benchmark::State& state) {
    World world;
    world.Step(kFrame);
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) world.Step(kFrame);
    });
    // No baseline and a single item, so the per-item figure is the whole step of an empty world.
    ReportNet(state, frameNs, 0, 1);
}

// --- InvokeLater -------------------------------------------------------------------

void InvokeEngine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<Pinger*> pingers;
    for (int i = 0; i < count; ++i) {
        pingers.push_back(world.CreateObject("Pinger")->AddComponent<Pinger>());
    }
    world.Step(kFrame);
    // The same frame with its update walk, without the invokes.
    const double baselineNs = NsPerCall([&] { world.Step(kFrame); });
    // Armed after the baseline was taken, so the difference between the two timings is the cost of
    // scheduling and firing.
    for (Pinger* p : pingers) p->armed = true;
    world.Step(kFrame);  // schedules the first round
    world.Step(kFrame);  // fires it and schedules the next: steady state
    int64_t before = Pinger::pings;
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) world.Step(kFrame);
    });
    // Each timed step fires the calls queued by the step before it. With 100 pingers and 5000
    // iterations the counter must rise by exactly 500000; a lost or doubled call turns the run
    // into an error.
    if (Pinger::pings - before != count * state.iterations()) {
        state.SkipWithError("not every invoke fired once per frame");
    }
    ReportNet(state, frameNs, baselineNs, count);
}

void InvokeFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<PlainPinger> pingers(count);
    std::vector<PlainInvoke> pending;
    std::vector<PlainInvoke> due;
    // This first frame has nothing to fire and just fills the queue, so each timed frame both
    // fires and schedules `count` calls.
    PlainInvokeFrame(pingers, pending, due);
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) PlainInvokeFrame(pingers, pending, due);
    });
    ReportNet(state, frameNs, 0, count);
}

// --- sequences ---------------------------------------------------------------------

void SequenceEngine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < count; ++i) {
        waiters.push_back(world.CreateObject("Waiter")->AddComponent<Waiter>());
    }
    world.Step(kFrame);
    // The waiters exist but run no sequences yet, so the cost of having them in the world is taken
    // off the figure.
    const double baselineNs = NsPerCall([&] { world.Step(kFrame); });
    for (Waiter* w : waiters) w->StartSequence(w->Loop());
    // Start-up of the sequences happens before the timing; the count is read after it, so it
    // covers the timed steps alone.
    world.Step(kFrame);
    int64_t before = Waiter::resumes;
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) world.Step(kFrame);
    });
    if (Waiter::resumes - before != count * state.iterations()) {
        state.SkipWithError("not every sequence resumed once per frame");
    }
    ReportNet(state, frameNs, baselineNs, count);
}

void SequenceFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    PlainScheduler scheduler;
    int64_t resumes = 0;
    std::vector<PlainTask> tasks;
    for (int i = 0; i < count; ++i) {
        tasks.push_back(PlainLoop(scheduler, resumes));
        // Runs the task to its first wait, which enters it into the scheduler. Without this it
        // would never be resumed, because tasks are created suspended.
        tasks.back().handle.resume();
    }
    scheduler.RunFrame(kFrame);
    int64_t before = resumes;
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) scheduler.RunFrame(kFrame);
    });
    if (resumes - before != count * state.iterations())
        state.SkipWithError("floor lost a task");
    // The loops never finish, so their frames are freed by hand. The scheduler still lists the
    // handles afterwards, so it must not run another frame.
    for (PlainTask& t : tasks) t.handle.destroy();
    ReportNet(state, frameNs, 0, count);
}

// --- SendMessage -------------------------------------------------------------------

constexpr int kReceivers = 4;

void MessageEngine(benchmark::State& state) {
    World world;
    SceneObject* target = world.CreateObject("Enemy");
    auto* health = target->AddComponent<HealthPart>();
    target->AddComponent<ArmourPart>();
    target->AddComponent<HealthPart>();
    target->AddComponent<ArmourPart>();
    world.Step(kFrame);
    // The first HealthPart stands for the rest: each message takes 1 off it, so the drop must
    // equal the number of iterations.
    int32_t before = health->health;
    double sendNs = NsPerIteration(state, [&] {
        for (auto _ : state) world.SendMessage(target, "ApplyDamage", int32_t{1});
    });
    if (before - health->health != state.iterations())
        state.SkipWithError("message lost");
    // One send reaches four handlers, so a send of 80 ns is reported as 20 ns per receiver.
    ReportNet(state, sendNs, 0, kReceivers);
}

/// The floor of a message: `count` plain receivers, health and armour by turns, each called
/// through its virtual function.
void SendToPlainReceivers(benchmark::State& state, int count) {
    std::vector<std::unique_ptr<PlainReceiver>> owned;
    std::vector<PlainReceiver*> receivers;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            owned.push_back(std::make_unique<PlainHealth>());
        else
            owned.push_back(std::make_unique<PlainArmour>());
        receivers.push_back(owned.back().get());
    }
    int32_t amount = 1;
    benchmark::DoNotOptimize(amount);
    double sendNs = NsPerIteration(state, [&] {
        for (auto _ : state) {
            SendToAll(receivers, amount);
            benchmark::ClobberMemory();
        }
    });
    ReportNet(state, sendNs, 0, count);
}

void MessageFloor(benchmark::State& state) {
    SendToPlainReceivers(state, kReceivers);
}

// One message to each of N objects, one receiver each (beside a component that does not
// take it): the lookups of a message by name, not the call, dominate here.
void MessageSpreadEngine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<SceneObject*> targets;
    std::vector<HealthPart*> healths;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("Enemy");
        o->AddComponent<Marker>();
        healths.push_back(o->AddComponent<HealthPart>());
        targets.push_back(o);
    }
    world.Step(kFrame);
    double sendNs = NsPerIteration(state, [&] {
        for (auto _ : state) {
            for (SceneObject* o : targets) world.SendMessage(o, "ApplyDamage", int32_t{1});
        }
    });
    if (-healths.back()->health != state.iterations())
        state.SkipWithError("message lost");
    ReportNet(state, sendNs, 0, count);
}

void MessageSpreadFloor(benchmark::State& state) {
    SendToPlainReceivers(state, static_cast<int>(state.range(0)));
}

// --- spawn and destroy -------------------------------------------------------------

constexpr int kTemplateObjects = 5;
// Spawns and destructions are timed 64 at a time, which spreads the cost of the two clock readings
// over the batch.
constexpr int kSpawnBatch = 64;

SceneObject* MakeTurretTemplate(World& world) {
    SceneObject* root = world.CreateTemplate("Turret");
    auto* turret = root->AddComponent<Turret>();
    for (const char* name : {"Base", "Barrel", "Muzzle", "Sight"}) {
        SceneObject* child = world.CreateObject(name, root);
        child->AddComponent<TurretPart>();
        // The root's reference leads to a child of the template itself, which is what a spawn has
        // to translate for its copy.
        if (std::string(name) == "Muzzle")
            turret->muzzle = child;
    }
    return root;
}

/// The copy's reference points into the copy, not back at the template.
bool Remapped(SceneObject* copy) {
    // The template's own muzzle has the template as its parent, so a reference left as it was
    // fails the parent test.
    SceneObject* muzzle = copy->GetComponent<Turret>()->muzzle.Get();
    return muzzle && muzzle->Parent() == copy && muzzle->Name() == "Muzzle";
}

void SpawnEngine(benchmark::State& state) {
    World world;
    SceneObject* source = MakeTurretTemplate(world);
    world.Step(kFrame);
    const double emptyStepNs = NsPerCall([&] { world.Step(kFrame); });
    std::vector<SceneObject*> copies(kSpawnBatch);
    double spawnNs = 0;
    double nextStepNs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (SceneObject*& copy : copies) copy = world.Spawn(*source);
        double ns = ElapsedNs(start);
        // Manual time is in seconds, hence the factor. It covers the spawns alone, while the
        // stepping and cleaning up below stay out of the library's own timing.
        state.SetIterationTime(ns * 1e-9);
        spawnNs += ns;
        start = Clock::now();
        world.Step(kFrame);  // the frame after: order rebuilt, starts
        nextStepNs += ElapsedNs(start);
        // Destroying the batch and stepping once lets the next iteration start again without
        // copies.
        for (SceneObject* copy : copies) world.Destroy(copy);
        world.Step(kFrame);
    }
    world.Spawn(*source);
    if (!Remapped(world.Roots().back()))
        state.SkipWithError("spawn did not re-point the reference");
    double iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    // Divided by the 64 spawns and not by the objects in them: 128000 ns per iteration is 2000 ns
    // for one five-object copy. The next frame has its own counter, less the cost of a step
    // without copies.
    state.counters["ns_per_item"] = spawnNs / iterations / kSpawnBatch;
    state.counters["next_step_ns_per_item"] = (nextStepNs / iterations - emptyStepNs) / kSpawnBatch;
    state.counters["baseline_ns"] = emptyStepNs;
}

void SpawnFloor(benchmark::State& state) {
    std::unique_ptr<PlainNode> source = MakePlainTurret();
    std::vector<std::unique_ptr<PlainNode>> copies(kSpawnBatch);
    double spawnNs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        // The slots were emptied at the end of the previous iteration, so these assignments free
        // nothing inside the timed stretch.
        for (auto& copy : copies) copy = SpawnPlain(*source);
        double ns = ElapsedNs(start);
        state.SetIterationTime(ns * 1e-9);
        spawnNs += ns;
        for (auto& copy : copies) copy.reset();
    }
    double iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["ns_per_item"] = spawnNs / iterations / kSpawnBatch;
}

void DestroyEngine(benchmark::State& state) {
    World world;
    SceneObject* source = MakeTurretTemplate(world);
    world.Step(kFrame);
    const double emptyStepNs = NsPerCall([&] { world.Step(kFrame); });
    std::vector<SceneObject*> copies(kSpawnBatch);
    double destroyNs = 0;
    for (auto _ : state) {
        for (SceneObject*& copy : copies) copy = world.Spawn(*source);
        world.Step(kFrame);  // the copies are live and started
        // The clock starts after the step that settles the new copies and stops after the step
        // that carries out the destructions. The ordinary cost of that second step is removed as
        // the baseline.
        Clock::time_point start = Clock::now();
        for (SceneObject* copy : copies) world.Destroy(copy);
        world.Step(kFrame);  // end of frame: the destructions
        double ns = ElapsedNs(start);
        state.SetIterationTime(ns * 1e-9);
        destroyNs += ns;
    }
    // Expects no roots whatsoever, so the check also relies on the template not being listed as
    // one.
    if (world.Roots().size() != 0)
        state.SkipWithError("copies survived their destruction");
    double iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    // A batch is 64 copies of 5 objects, so the net time is divided by 320; 160000 ns come to 500
    // ns per object.
    ReportNet(state, destroyNs / iterations, emptyStepNs,
              static_cast<double>(kSpawnBatch) * kTemplateObjects);
}

void DestroyFloor(benchmark::State& state) {
    std::unique_ptr<PlainNode> source = MakePlainTurret();
    std::vector<std::unique_ptr<PlainNode>> copies(kSpawnBatch);
    double destroyNs = 0;
    for (auto _ : state) {
        for (auto& copy : copies) copy = SpawnPlain(*source);
        Clock::time_point start = Clock::now();
        for (auto& copy : copies) copy.reset();
        double ns = ElapsedNs(start);
        state.SetIterationTime(ns * 1e-9);
        destroyNs += ns;
    }
    double iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    // Divided by the same 320 objects as the engine's run, so the two figures can be compared
    // directly. A plain tree has no frame step to take off.
    ReportNet(state, destroyNs / iterations, 0,
              static_cast<double>(kSpawnBatch) * kTemplateObjects);
}

// --- churn under a crowded parent ----------------------------------------------------

constexpr int kChurn = 1000;

/// Every frame spawns kChurn copies under a parent holding `range(0)` other
/// children and destroys the kChurn spawned the frame before. The figure is
/// the churn's share of the frame, per object.
void ChurnEngine(benchmark::State& state) {
    const int held = static_cast<int>(state.range(0));
    World world;
    SceneObject* crowd = world.CreateObject("Crowd");
    for (int i = 0; i < held; ++i) world.CreateObject("Resident", crowd)->AddComponent<Marker>();
    SceneObject* source = world.CreateTemplate("Spark");
    source->AddComponent<Marker>();
    std::vector<SceneObject*> live(kChurn);
    std::vector<SceneObject*> next(kChurn);
    // The first batch is in place before the baseline is taken, so that frame has as many children
    // under the crowd as the churned frames end with.
    for (SceneObject*& o : live) o = world.Spawn(*source, crowd);
    world.Step(kFrame);
    // The same crowd, a frame without churn.
    const double baselineNs = NsPerCall([&] { world.Step(kFrame); });
    // `next` is filled before `live` is destroyed, so the parent briefly holds both batches. After
    // the swap `live` names the newest batch, which the following frame destroys, and the old
    // pointers in `next` are overwritten before they are used again.
    auto churnFrame = [&] {
        for (SceneObject*& o : next) o = world.Spawn(*source, crowd);
        for (SceneObject* o : live) world.Destroy(o);
        world.Step(kFrame);
        live.swap(next);
    };
    // One untimed round, so the timed frames begin with the destructions of an earlier churn
    // already behind them.
    churnFrame();
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) churnFrame();
    });
    // One batch is left between frames: with 10000 residents the crowd must end at 11000 children.
    if (crowd->ChildCount() != static_cast<size_t>(held + kChurn)) {
        state.SkipWithError("the crowd does not hold what it should");
    }
    ReportNet(state, frameNs, baselineNs, kChurn);
}

// One spawn and one destroy a frame in a populated world: N residents, one in a hundred
// updating (most of a level's objects are props), spread over 100 parents. The frame's own cost
// (the same world without the change) is taken off, so what is left is what the change costs: it
// should not grow with N.
void SpawnInPopulated(benchmark::State& state) {
    const int residents = static_cast<int>(state.range(0));
    World world;
    std::vector<SceneObject*> parents;
    for (int p = 0; p < 100; ++p) parents.push_back(world.CreateObject("Quarter"));
    for (int i = 0; i < residents; ++i) {
        SceneObject* o = world.CreateObject("Resident", parents[size_t(i) % parents.size()]);
        if (i % 100 == 0)
            o->AddComponent<DriftA>();
        else
            o->AddComponent<Marker>();
    }
    SceneObject* source = MakeTurretTemplate(world);
    world.Step(kFrame);
    const double baselineNs = NsPerCall([&] { world.Step(kFrame); });
    SceneObject* live = world.Spawn(*source, parents[50]);
    size_t turn = 0;
    auto changeFrame = [&] {
        SceneObject* next = world.Spawn(*source, parents[turn++ % parents.size()]);
        world.Destroy(live);
        world.Step(kFrame);
        live = next;
    };
    changeFrame();
    double frameNs = NsPerIteration(state, [&] {
        for (auto _ : state) changeFrame();
    });
    ReportNet(state, frameNs, baselineNs, 1);
}

std::vector<SummaryLine> SummaryLines() {
    using Target = SummaryLine::Target;
    std::vector<SummaryLine> lines;
    for (const char* n : {"1000", "10000", "100000"}) {
        // At 100k the components no longer fit the caches that the floor's small objects do.
        const bool cached = std::string(n) != "100000";
        lines.push_back({std::string("update per behaviour, ") + n,
                         std::string("Update/Engine/") + n, std::string("Update/Floor/") + n,
                         cached ? Target::MaxRatio : Target::None, 1.5});
    }
    for (const char* n : {"1000", "10000", "100000"}) {
        lines.push_back({std::string("InvokeLater schedule+fire, ") + n + " per frame",
                         std::string("Invoke/Engine/") + n, std::string("Invoke/Floor/") + n,
                         Target::MaxNs, 100});
    }
    for (const char* n : {"1000", "10000", "100000"}) {
        lines.push_back({std::string("sequence wait+resume, ") + n + " sequences",
                         std::string("Sequence/Engine/") + n, std::string("Sequence/Floor/") + n,
                         Target::MaxNs, 150});
    }
    lines.push_back({"SendMessage per receiver (4 receivers)", "Message/Engine", "Message/Floor",
                     Target::MaxNs, 30});
    for (const char* n : {"1000", "10000"}) {
        lines.push_back({std::string("SendMessage by name, ") + n + " objects x 1 receiver",
                         std::string("MessageSpread/Engine/") + n,
                         std::string("MessageSpread/Floor/") + n, Target::MaxNs, 20});
    }
    lines.push_back(
        {"spawn 5-object template", "Spawn/Engine", "Spawn/Floor", Target::MaxNs, 2000});
    lines.push_back({"  its next frame (rebuild, starts), per spawn", "Spawn/Engine", "",
                     Target::None, 0, "next_step_ns_per_item"});
    lines.push_back({"destroy, per object (Destroy + end of frame)", "Destroy/Engine",
                     "Destroy/Floor", Target::MaxNs, 500});
    lines.push_back({"churn 1000/frame: parent of 10000 vs empty", "Churn/Parent/10000",
                     "Churn/Parent/0", Target::MaxRatio, 2});
    for (const char* n : {"1000", "10000", "100000"}) {
        lines.push_back({std::string("spawn + destroy + next frame, ") + n + " residents",
                         std::string("SpawnInPopulated/") + n, "", Target::None, 0});
    }
    // Growth: a figure at 100k against the same at 10k, per item.
    for (const char* family :
         {"Update/Engine", "Invoke/Engine", "Sequence/Engine", "SpawnInPopulated"}) {
        lines.push_back({std::string("  ") + family + " per item, 100k vs 10k",
                         std::string(family) + "/100000", std::string(family) + "/10000",
                         Target::MaxRatio, 3});
    }
    lines.push_back(
        {"empty world Step (fixed cost of a frame)", "Step/EmptyWorld", "", Target::None, 0});
    return lines;
}

void RegisterBenchmarks() {
    auto counts = [](benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000); };
    counts(benchmark::RegisterBenchmark("Update/Engine", UpdateEngine));
    counts(benchmark::RegisterBenchmark("Update/Floor", UpdateFloor));
    benchmark::RegisterBenchmark("Step/EmptyWorld", EmptyStep);
    counts(benchmark::RegisterBenchmark("Invoke/Engine", InvokeEngine));
    counts(benchmark::RegisterBenchmark("Invoke/Floor", InvokeFloor));
    counts(benchmark::RegisterBenchmark("Sequence/Engine", SequenceEngine));
    counts(benchmark::RegisterBenchmark("Sequence/Floor", SequenceFloor));
    benchmark::RegisterBenchmark("Message/Engine", MessageEngine);
    benchmark::RegisterBenchmark("Message/Floor", MessageFloor);
    benchmark::RegisterBenchmark("MessageSpread/Engine", MessageSpreadEngine)
        ->Arg(1000)
        ->Arg(10000);
    benchmark::RegisterBenchmark("MessageSpread/Floor", MessageSpreadFloor)->Arg(1000)->Arg(10000);
    benchmark::RegisterBenchmark("Spawn/Engine", SpawnEngine)->UseManualTime();
    benchmark::RegisterBenchmark("Spawn/Floor", SpawnFloor)->UseManualTime();
    benchmark::RegisterBenchmark("Destroy/Engine", DestroyEngine)->UseManualTime();
    benchmark::RegisterBenchmark("Destroy/Floor", DestroyFloor)->UseManualTime();
    benchmark::RegisterBenchmark("Churn/Parent", ChurnEngine)->Arg(0)->Arg(10000);
    benchmark::RegisterBenchmark("SpawnInPopulated", SpawnInPopulated)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000);
}

}  // namespace bench

int main(int argc, char** argv) {
    // The types are registered before the run begins, as the benchmarks build worlds from them.
    // The exit code is 1 for an unrecognised argument; a missed target shows in the table but
    // leaves the code at 0.
    bench::RegisterTypes();
    bench::RegisterBenchmarks();
    return bench::RunWithSummary(argc, argv, bench::SummaryLines());
}
