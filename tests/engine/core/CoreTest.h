#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineErrors.h"
#include "engine/core/TimedSequence.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Trace.h"
#include "tests/support/CallbackRecorder.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/RecordingBehaviour.h"
#include "tests/support/TraceDetails.h"

namespace engine::test {

using Entries = std::vector<std::string>;

/// "label:callback" for each label, in order.
inline Entries Each(std::initializer_list<std::string> labels, const std::string& callback) {
    Entries entries;
    for (const std::string& label : labels) entries.push_back(label + ":" + callback);
    return entries;
}

/// One frame's walks over `labels` (in scene order): update, late update, two GUI passes.
inline Entries Walks(std::initializer_list<std::string> labels) {
    Entries entries;
    for (const char* callback : {"update", "late", "gui", "gui"}) {
        for (const std::string& label : labels) entries.push_back(label + ":" + callback);
    }
    return entries;
}

inline Entries Join(std::initializer_list<Entries> parts) {
    Entries entries;
    for (const Entries& part : parts) entries.insert(entries.end(), part.begin(), part.end());
    return entries;
}

/// A sequence that records `entry` once `wait` is over.
template <class Wait>
TimedSequence RecordAfter(Wait wait, std::string entry) {
    co_await wait;
    CallbackRecorder::Record(entry);
}

/// A fresh World per test with the logs, the trace, the error count and the
/// recorder list emptied.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RecordingBehaviour::Register();
        DebugLog::Clear();
        Trace::Clear();
        ResetEngineErrorCount();
        Input::ResetForTests();
        CallbackRecorder::Clear();
        world = std::make_unique<World>();
    }

    void TearDown() override {
        // Hooks may point at the test's locals, which are gone by now.
        world->ForEachObject([](SceneObject& o) {
            for (RecordingBehaviour* r : o.GetComponents<RecordingBehaviour>()) r->on = {};
        });
        world.reset();
        CallbackRecorder::Clear();
    }

    /// A new root object with one recorder per label.
    SceneObject* MakeObject(const std::string& name, std::initializer_list<std::string> labels,
                            SceneObject* parent = nullptr) {
        SceneObject* object = world->CreateObject(name, parent);
        for (const std::string& label : labels) RecordingBehaviour::AddTo(*object, label);
        return object;
    }

    static std::vector<nlohmann::json> TraceOf(std::string_view kind) {
        return TraceEntriesOf(kind);
    }

    std::unique_ptr<World> world;
};

}  // namespace engine::test
