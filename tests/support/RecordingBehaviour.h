#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "tests/support/CallbackRecorder.h"

namespace engine {
class SceneObject;
}

namespace engine::test {

/// A behaviour that records every callback it gets into CallbackRecorder as
/// "label:created", "label:enabled", "label:disabled", "label:start",
/// "label:update", "label:late", "label:gui", "label:quit", "label:destroyed",
/// and its handlers and messages as "label:Mark", "label:Ping",
/// "label:TakeInt=3", ... A hook per callback runs after the entry is written,
/// so a test can act from inside the frame.
///
/// Registered as "RecordingBehaviour" with the fields `label` and `recordFrames`,
/// the handlers `Mark`, `Fail` (throws) and `SetLabel(text)`, and the messages
/// `Ping`, `TakeInt(int)`, `TakeFloat(float)` and `TakeText(text)`.
class RecordingBehaviour : public Behaviour {
  public:
    using Hook = std::function<void(RecordingBehaviour&)>;
    struct Hooks {
        Hook created, enabled, disabled, start, update, lateUpdate, gui, quit, destroyed;
        Hook message;  // after any message was recorded
    };

    std::string label = "rec";
    /// False keeps update, late update and GUI passes out of the list (long runs).
    bool recordFrames = true;
    Hooks on;

    /// Registers the type once per process; call it before making one.
    static void Register();
    /// Adds a recorder labelled `label` to `object`.
    static RecordingBehaviour* AddTo(SceneObject& object, std::string label, bool enabled = true);

    void OnCreated() override { Note("created", on.created); }
    void OnEnabled() override { Note("enabled", on.enabled); }
    void OnDisabled() override { Note("disabled", on.disabled); }
    void Start() override { Note("start", on.start); }
    void Update() override { NoteFrame("update", on.update); }
    void LateUpdate() override { NoteFrame("late", on.lateUpdate); }
    void OnGui() override { NoteFrame("gui", on.gui); }
    void OnQuit() override { Note("quit", on.quit); }
    void OnDestroyed() override { Note("destroyed", on.destroyed); }

    void Mark() { CallbackRecorder::Record(label + ":Mark"); }
    void Fail();
    void SetLabel(std::string value) { label = std::move(value); }

    void OnPing() { NoteMessage("Ping"); }
    void OnTakeInt(int32_t value) { NoteMessage("TakeInt=" + std::to_string(value)); }
    void OnTakeFloat(float value);
    void OnTakeText(const std::string& value) { NoteMessage("TakeText=" + value); }

  private:
    void Note(const char* callback, const Hook& hook) {
        CallbackRecorder::Record(label + ":" + callback);
        if (hook)
            hook(*this);
    }
    void NoteFrame(const char* callback, const Hook& hook) {
        if (recordFrames)
            CallbackRecorder::Record(label + ":" + callback);
        if (hook)
            hook(*this);
    }
    void NoteMessage(const std::string& what) {
        CallbackRecorder::Record(label + ":" + what);
        if (on.message)
            on.message(*this);
    }
};

}  // namespace engine::test
