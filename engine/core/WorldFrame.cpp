// The frame: the starts, the walks, and one Step from time to the end of the frame.

#include "engine/core/World.h"

#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "engine/core/SafeCall.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/services/Trace.h"

namespace engine {

void World::RunStarts() {
    // Each pass starts, in scene order, what was made live before it began; what a Start
    // makes live joins the pass when its object was in the scene's order and active when
    // the pass began and it sorts after the Start that made it, and waits for the next
    // pass otherwise.
    using Place = std::pair<std::pair<uint64_t, uint32_t>, Component*>;
    while (!startCandidates.empty()) {
        ++walkSerial;
        walkOrder.Apply(firstRoot);
        std::priority_queue<Place, std::vector<Place>, std::greater<Place>> due;
        std::vector<Handle> later;
        auto offer = [&](Handle handle, const Place* cursor) {
            auto* c = static_cast<Component*>(HandleTable::Instance().Get(handle));
            if (!c || c->started)
                return;
            if (!cursor && !c->ordered)
                return;  // not in the scene: it starts when it is made live there
            Place place{ComponentList::KeyOf(*c), c};
            if (!c->ordered || !ActiveAtWalkStart(*c) ||
                (cursor && !(cursor->first < place.first))) {
                later.push_back(handle);
                return;
            }
            due.push(place);
        };
        std::vector<Handle> batch;
        batch.swap(startCandidates);
        for (Handle handle : batch) offer(handle, nullptr);
        while (!due.empty()) {
            const Place place = due.top();
            due.pop();
            Component* c = place.second;
            if (c->started || !c->live || !ActiveAtWalkStart(*c))
                continue;
            c->started = true;
            SafeCall(
                *c, [&] { c->Start(); }, "start");
            std::vector<Handle> fresh;
            fresh.swap(startCandidates);
            for (Handle handle : fresh) offer(handle, &place);
        }
        startCandidates = std::move(later);
    }
}

void World::RunWalk(uint32_t bit, void (Component::*callback)(), const char* name) {
    ++walkSerial;
    walkOrder.Apply(firstRoot);
    // Changes during the walk (new objects, new parents, new components) take effect from
    // the next walk, and nothing is freed before the frame ends.
    walkOrder.List(bit).ForEach([&](Component* c) {
        if (!c->live || !c->started || !ActiveAtWalkStart(*c))
            return;
        try {
            (c->*callback)();
        } catch (...) {
            ReportCallbackError(std::current_exception(), c->Type().name, name);
        }
    });
}

void World::QueueInput(std::function<void()> action) {
    inputQueue.push_back(std::move(action));
}

void World::Step(double realDelta) {
    // 1. time
    ++frame;
    unscaledDelta = static_cast<float>(realDelta);
    delta = unscaledDelta * timeScale;
    Time::frameDelta = delta;
    gameTime += delta;
    realTime += realDelta;
    Trace::SetClock(frame, gameTime);

    // 2. input
    if (inputPoller)
        inputPoller();
    Input::BeginFrame();
    std::vector<std::function<void()>> queued;
    queued.swap(inputQueue);
    for (auto& action : queued) {
        try {
            action();
        } catch (...) {
            ReportCallbackError(std::current_exception(), "input", "click");
        }
    }

    // 3. physics
    if (physicsStep) {
        physicsAccumulator += delta;
        while (physicsAccumulator >= Time::kFixedStep - Time::kSlack) {
            physicsAccumulator -= Time::kFixedStep;
            physicsStep(Time::kFixedStep);
        }
    }

    // 4.-9.
    RunStarts();
    RunWalk(kCallsUpdate, &Component::Update, "update");
    invokes.RunDue(frame, gameTime);
    sequences.RunDue(frame, gameTime, realTime);
    RunWalk(kCallsLateUpdate, &Component::LateUpdate, "late update");
    for (int pass = 0; pass < guiPasses; ++pass) RunWalk(kCallsGui, &Component::OnGui, "gui");
    // Effects only while a renderer draws them: headless runs skip this entirely.
    if (ParticleSystem::Wanted())
        ParticleSystem::Step(*this, delta);

    // 10. rendering
    if (renderer)
        renderer();

    // 11. end of frame
    EndOfFrame();
}

void World::EndOfFrame() {
    if (!pendingDestroys.empty()) {
        std::vector<PendingDestroy> due;
        std::erase_if(pendingDestroys, [&](const PendingDestroy& d) {
            if (d.due > gameTime + Time::kSlack)
                return false;
            due.push_back(d);
            return true;
        });
        for (const PendingDestroy& d : due) {
            if (auto* object = static_cast<SceneObject*>(HandleTable::Instance().Get(d.object))) {
                DestroyNow(object);
            }
        }
    }
    DrainSceneRequests();
}

}  // namespace engine
