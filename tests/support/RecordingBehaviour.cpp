/*
 * Binds the recorder's members to the names the engine reaches them by, and attaches recorders
 * that are labelled before their first callback. Mark, Fail and the messages end as entries in the
 * one list of CallbackRecorder, so calls on several recorders keep their common order.
 */
#include "tests/support/RecordingBehaviour.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::test {

void RecordingBehaviour::Register() {
    // Registering again would reset the type under components still alive.
    static const bool registered = [] {
        TypeRegistry::Register<RecordingBehaviour>("RecordingBehaviour")
            .Field("label", &RecordingBehaviour::label)
            .Field("recordFrames", &RecordingBehaviour::recordFrames)
            .Handler("Mark", &RecordingBehaviour::Mark)
            .Handler("Fail", &RecordingBehaviour::Fail)
            .Handler("SetLabel", &RecordingBehaviour::SetLabel)
            .Message("Ping", &RecordingBehaviour::OnPing)
            .Message("TakeInt", &RecordingBehaviour::OnTakeInt)
            .Message("TakeFloat", &RecordingBehaviour::OnTakeFloat)
            .Message("TakeText", &RecordingBehaviour::OnTakeText);
        return true;
    }();
    (void)registered;
}

RecordingBehaviour* RecordingBehaviour::AddTo(SceneObject& object, std::string label,
                                              bool enabled) {
    // A build holds back the callbacks until the label and flag are set.
    World& world = object.GetWorld();
    world.BeginBuild();
    // Outside a build, the first entries could read "rec:created", with the default label.
    auto* recorder = object.AddComponent<RecordingBehaviour>();
    recorder->label = std::move(label);
    recorder->SetEnabled(enabled);
    // The hooks in `on` are still empty here, so callbacks released now are recorded but run no
    // hook.
    world.EndBuild();
    return recorder;
}

// Records before it throws, so the list shows the call was reached even though it failed.
void RecordingBehaviour::Fail() {
    CallbackRecorder::Record(label + ":Fail");
    throw std::runtime_error(label + " fails on purpose");
}

void RecordingBehaviour::OnTakeFloat(float value) {
    // A stream writes 2.5 as "2.5", where std::to_string would give "2.500000"; it keeps six
    // significant digits.
    std::ostringstream text;
    text << value;
    NoteMessage("TakeFloat=" + text.str());
}

}  // namespace engine::test
