// The frame: the walk order, the starts, and one Step from time to the end of the frame.

#include "engine/core/World.h"

#include "engine/core/SafeCall.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/services/Trace.h"

namespace engine {

void World::RebuildOrder() {
    sceneOrder.clear();
    updateList.clear();
    lateList.clear();
    guiList.clear();
    std::function<void(SceneObject*)> walk = [&](SceneObject* first) {
        for (SceneObject* o = first; o; o = o->nextSibling) {
            if (!o->activeInHierarchy)
                continue;
            for (const auto& c : o->components) {
                Component* raw = c.get();
                sceneOrder.push_back(raw);
                uint32_t bits = raw->typeInfo ? raw->typeInfo->callbacks : 0;
                if (bits & kCallsUpdate)
                    updateList.push_back(raw);
                if (bits & kCallsLateUpdate)
                    lateList.push_back(raw);
                if (bits & kCallsGui)
                    guiList.push_back(raw);
            }
            walk(o->firstChild);
        }
    };
    walk(firstRoot);
    orderDirty = false;
}

void World::RunStarts() {
    while (pendingStarts > 0) {
        pendingStarts = 0;
        if (orderDirty)
            RebuildOrder();
        std::vector<Component*> order = sceneOrder;  // a Start may change the scene
        for (Component* c : order) {
            if (!c->live || c->started)
                continue;
            c->started = true;
            SafeCall(
                *c, [&] { c->Start(); }, "start");
        }
    }
}

void World::RunWalk(uint32_t bit, void (Component::*callback)(), const char* name) {
    if (orderDirty)
        RebuildOrder();
    const std::vector<Component*>& list = bit == kCallsUpdate       ? updateList
                                          : bit == kCallsLateUpdate ? lateList
                                                                    : guiList;
    // Changes during the walk (new objects) take effect from the next walk; the
    // list is only rebuilt between walks, and nothing is freed before the frame ends.
    const size_t count = list.size();
    Component* const* items = list.data();
    for (size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c->live || !c->started)
            continue;
        try {
            (c->*callback)();
        } catch (...) {
            ReportCallbackError(std::current_exception(), c->Type().name, name);
        }
    }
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
