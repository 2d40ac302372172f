// InvokeLater and timed sequences: when they fire at each time scale, what
// stops them, and what happens when they fail.

#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/core/TimedSequence.h"
#include "tests/engine/core/CoreTest.h"

namespace engine::test {
namespace {

using R = RecordingBehaviour;

// Throws only after its first wait, so the failure comes up when a later frame resumes the
// sequence, not inside StartSequence.
TimedSequence FailAfterFrame() {
    co_await WaitFrame();
    throw std::runtime_error("sequence fails on purpose");
}

// --- when they fire --------------------------------------------------------

constexpr int kNever = std::numeric_limits<int>::max();

// Invoke and GameWait follow the time scale, while RealWait ignores it: half a second takes 30
// frames even at scale 0.
enum class Work { Invoke, GameWait, RealWait };

struct TimingCase {
    const char* name;
    Work work;
    float timeScale;
    double seconds;
    // Work without a delay has 1 here, not 0: it waits for the next frame even at scale 0. For 0.5
    // s at scale 0.3, 0.5 / 0.005 gives frame 100.
    int firesInFrame;  // frames counted from the one it was asked in (frame 0)
};

// 1/60 s frames: at scale 0.3 a frame is 0.005 s of game time, at 0.1 it is 1/600 s.
const TimingCase kTimingCases[] = {
    {"InvokeNoDelayScale1", Work::Invoke, 1, 0, 1},
    {"InvokeHalfScale1", Work::Invoke, 1, 0.5, 30},
    {"InvokeOneScale1", Work::Invoke, 1, 1.0, 60},
    {"InvokeNoDelayScale03", Work::Invoke, 0.3f, 0, 1},
    {"InvokeHalfScale03", Work::Invoke, 0.3f, 0.5, 100},
    {"InvokeNoDelayScale01", Work::Invoke, 0.1f, 0, 1},
    {"InvokeHalfScale01", Work::Invoke, 0.1f, 0.5, 300},
    {"InvokeNoDelayScale0", Work::Invoke, 0, 0, 1},
    {"InvokeHalfScale0", Work::Invoke, 0, 0.5, kNever},
    {"WaitNoneScale1", Work::GameWait, 1, 0, 1},
    {"WaitHalfScale1", Work::GameWait, 1, 0.5, 30},
    {"WaitOneAndHalfScale1", Work::GameWait, 1, 1.5, 90},
    {"WaitHalfScale03", Work::GameWait, 0.3f, 0.5, 100},
    {"WaitHalfScale01", Work::GameWait, 0.1f, 0.5, 300},
    {"WaitNoneScale0", Work::GameWait, 0, 0, 1},
    {"WaitHalfScale0", Work::GameWait, 0, 0.5, kNever},
    {"RealWaitHalfScale1", Work::RealWait, 1, 0.5, 30},
    {"RealWaitHalfScale03", Work::RealWait, 0.3f, 0.5, 30},
    {"RealWaitHalfScale0", Work::RealWait, 0, 0.5, 30},
    {"RealWaitNoneScale0", Work::RealWait, 0, 0, 1},
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class TimingTest : public CoreTest, public ::testing::WithParamInterface<TimingCase> {};

// All three kinds of work leave the same entry, O:Mark, so one check serves them all: the invoke
// through the Mark method, the waits by recording that text.
TEST_P(TimingTest, FiresInTheFirstFrameTheWaitHasElapsed) {
    const TimingCase& c = GetParam();
    R* r = R::AddTo(*world->CreateObject("O"), "O");
    // Keeps the per-frame callbacks out of the record, which may run over a thousand frames.
    r->recordFrames = false;
    world->SetTimeScale(c.timeScale);
    switch (c.work) {
        case Work::Invoke:
            r->InvokeLater("Mark", c.seconds);
            break;
        case Work::GameWait:
            r->StartSequence(RecordAfter(WaitSeconds(c.seconds), "O:Mark"));
            break;
        case Work::RealWait:
            r->StartSequence(RecordAfter(WaitRealSeconds(c.seconds), "O:Mark"));
            break;
    }
    CallbackRecorder::Clear();

    // The five spare frames let work that fires late report its real frame instead of just no
    // result. Work that should never fire is watched for 1000 frames.
    const int limit = c.firesInFrame == kNever ? 1000 : c.firesInFrame + 5;
    std::optional<int> fired = StepUntil(
        *world, [] { return CallbackRecorder::Count("O:Mark") > 0; }, limit);
    if (c.firesInFrame == kNever) {
        // The message is evaluated only when the check fails, and then fired holds a value, so
        // reading it is valid.
        EXPECT_FALSE(fired) << "fired in frame " << *fired;
    } else {
        // An empty optional equals no number, so work that never fired fails here too.
        EXPECT_EQ(fired, c.firesInFrame);
    }
    Step(*world, 5);
    // Five more frames show that the work does not repeat. The limit is at most one, since the
    // kNever rows have none.
    EXPECT_LE(CallbackRecorder::Count("O:Mark"), 1u);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TimingTest, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- what stops them -------------------------------------------------------

struct StopCase {
    const char* name;
    // Called once, between frames, right after the work has been asked for and before any of it is
    // due.
    std::function<void(World&, SceneObject& parent, R& behaviour)> act;
    Entries expected;
};

// An invoke outlives disabling and deactivation and ends only by cancelling or destruction. A
// sequence outlives disabling but not deactivation. Where both remain, B:Mark comes first, as
// invokes run before sequences within a frame.
const StopCase kStopCases[] = {
    {"Nothing", [](World&, SceneObject&, R&) {}, {"B:Mark", "B:sequence"}},
    {"DisableBehaviour",
     [](World&, SceneObject&, R& b) { b.SetEnabled(false); },
     {"B:disabled", "B:Mark", "B:sequence"}},
    {"DeactivateObject",
     [](World&, SceneObject&, R& b) { b.Object()->SetActive(false); },
     {"B:disabled", "B:Mark"}},
    {"DeactivateParent",
     [](World&, SceneObject& p, R&) { p.SetActive(false); },
     {"B:disabled", "B:Mark"}},
    {"DeactivateAndReactivate",
     [](World&, SceneObject&, R& b) {
         // Switching straight back on does not bring the sequence back; only the invoke is left to
         // fire.
         b.Object()->SetActive(false);
         b.Object()->SetActive(true);
     },
     {"B:disabled", "B:enabled", "B:Mark"}},
    {"DestroyObject",
     [](World& w, SceneObject&, R& b) { w.Destroy(b.Object()); },
     {"B:disabled", "B:destroyed"}},
    {"DestroyParent",
     [](World& w, SceneObject& p, R&) { w.Destroy(&p); },
     {"B:disabled", "B:destroyed"}},
    {"StopAllSequences", [](World&, SceneObject&, R& b) { b.StopAllSequences(); }, {"B:Mark"}},
    {"CancelInvoke", [](World&, SceneObject&, R& b) { b.CancelInvoke("Mark"); }, {"B:sequence"}},
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopTest : public CoreTest, public ::testing::WithParamInterface<StopCase> {};

// Both pieces of work on B last 0.1 s, so whatever the action leaves of them shows up well inside
// the 30 frames.
TEST_P(StopTest, InvokesSurviveDeactivationSequencesDoNotAndDestroyDropsBoth) {
    SceneObject* parent = world->CreateObject("P");
    R* b = R::AddTo(*world->CreateObject("O", parent), "B");
    b->recordFrames = false;
    R* other = R::AddTo(*world->CreateObject("Other"), "Other");
    other->recordFrames = false;
    // Gets the start callbacks over with, so that they do not mix with the entries compared below.
    Step(*world);
    CallbackRecorder::Clear();

    b->InvokeLater("Mark", 0.1);
    b->StartSequence(RecordAfter(WaitSeconds(0.1), "B:sequence"));
    // Another behaviour's work is never touched.
    other->StartSequence(RecordAfter(WaitSeconds(0.2), "Other:sequence"));
    GetParam().act(*world, *parent, *b);
    // 30 frames of 1/60 s make 0.5 s, past both the 0.1 s and 0.2 s waits. The longer wait of
    // Other puts its entry last in each row.
    Step(*world, 30);
    EXPECT_EQ(CallbackRecorder::Take(), Join({GetParam().expected, {"Other:sequence"}}));
}

INSTANTIATE_TEST_SUITE_P(Actions, StopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TimedWorkTest : public CoreTest {};

// The delays are asked for out of due order, so the order of asking alone could not give the
// expected result.
TEST_F(TimedWorkTest, WorkDueInOneFrameRunsInDueOrderThenInTheOrderAsked) {
    R* r = R::AddTo(*world->CreateObject("O"), "O");
    r->recordFrames = false;
    R* x = R::AddTo(*world->CreateObject("X"), "X");
    R* y = R::AddTo(*world->CreateObject("Y"), "Y");
    R* z = R::AddTo(*world->CreateObject("Z"), "Z");
    for (R* each : {x, y, z}) each->recordFrames = false;
    Step(*world);
    CallbackRecorder::Clear();

    x->InvokeLater("Mark", 0.05);
    y->InvokeLater("Mark", 0.02);
    z->InvokeLater("Mark", 0.02);
    // Waits ending in one frame resume in the order they began, whatever their length.
    r->StartSequence(RecordAfter(WaitSeconds(0.05), "P"));
    r->StartSequence(RecordAfter(WaitFrame(), "Q"));
    r->StartSequence(RecordAfter(WaitSeconds(0.01), "R"));
    // A single frame of 0.1 s makes everything due at once. The invokes go first: Y and Z at 0.02
    // in the order asked, then X at 0.05. The sequences follow as begun: P, Q, R, although P
    // waited longest.
    Step(*world, 1, 0.1);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"Y:Mark", "Z:Mark", "X:Mark", "P", "Q", "R"}));
}

TEST_F(TimedWorkTest, SequenceOnAnInactiveObjectIsAnErrorAndDoesNotRun) {
    SceneObject* o = world->CreateObject("O");
    R* r = R::AddTo(*o, "O");
    o->SetActive(false);
    // Has no wait, so it would record during StartSequence if it were run at all.
    auto recordAtOnce = []() -> TimedSequence {
        CallbackRecorder::Record("O:sequence");
        co_return;
    };
    SequenceId id = r->StartSequence(recordAtOnce());
    EXPECT_FALSE(world->Sequences().IsRunning(id));
    EXPECT_EQ(CallbackRecorder::Count("O:sequence"), 0u);
    EXPECT_EQ(EngineErrorCount(), 1u);
    ASSERT_EQ(TraceOf("error").size(), 1u);
}

TEST_F(TimedWorkTest, SequenceThatDeactivatesItsObjectBeforeItsFirstWaitStops) {
    SceneObject* o = world->CreateObject("O");
    R* b = R::AddTo(*o, "B");
    b->recordFrames = false;
    // Drops created and enabled, but no frame has run yet, so B:start is still to come and ends
    // the expected list.
    CallbackRecorder::Clear();

    // The object is passed as a parameter because a coroutine copies its parameters into its own
    // frame; lambda captures would stay in the lambda object.
    auto hideThenRecord = [](SceneObject* object) -> TimedSequence {
        object->SetActive(false);
        co_await WaitFrame();
        CallbackRecorder::Record("B:sequence");
    };
    // The body runs up to its first wait inside this call, so the object is already inactive on
    // return and the sequence has been stopped.
    SequenceId id = b->StartSequence(hideThenRecord(o));
    EXPECT_FALSE(world->Sequences().IsRunning(id));
    // Reactivating and stepping past the one-frame wait shows that the stopped sequence is not
    // resumed.
    o->SetActive(true);
    Step(*world, 3);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"B:disabled", "B:enabled", "B:start"}));
}

// Each failing piece of work has a healthy one asked for after it, which shows that a failure does
// not hold up the rest of its queue.
TEST_F(TimedWorkTest, FailingSequenceOrInvokeIsReportedAndTheFrameGoesOn) {
    R* a = R::AddTo(*world->CreateObject("A"), "A");
    Step(*world);
    CallbackRecorder::Clear();

    SequenceId failing = a->StartSequence(FailAfterFrame());
    a->StartSequence(RecordAfter(WaitFrame(), "A:sequence"));
    a->InvokeLater("Fail", 0);
    a->InvokeLater("Mark", 0);
    Step(*world);
    // This also fixes the order within a frame: update, invokes, sequences, late update, then gui
    // twice. A:Fail is recorded before its method fails.
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"A:update", "A:Fail", "A:Mark", "A:sequence", "A:late", "A:gui", "A:gui"}));
    EXPECT_FALSE(world->Sequences().IsRunning(failing));
    EXPECT_EQ(EngineErrorCount(), 2u);
    std::vector<nlohmann::json> errors = TraceOf("error");
    // The errors come in the order the work ran, the invoke before the sequence, so they can be
    // checked by position.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].value("behaviour", ""), "RecordingBehaviour");
    EXPECT_EQ(errors[0].value("callback", ""), "invoke Fail");
    EXPECT_EQ(errors[1].value("behaviour", ""), "RecordingBehaviour");
    EXPECT_EQ(errors[1].value("callback", ""), "sequence");
    EXPECT_NE(errors[1].value("what", "").find("fails on purpose"), std::string::npos);
    EXPECT_TRUE(DebugLog::Entries().empty());

    // One more frame with nothing but the plain walk shows that neither the failed nor the
    // finished work is still queued.
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Walks({"A"}));
}

// The name is checked when the invoke is asked for, not when it falls due: the call itself throws,
// and the message names the method.
TEST_F(TimedWorkTest, InvokeOfAMethodWithoutANoArgumentHandlerIsAnError) {
    R* a = R::AddTo(*world->CreateObject("A"), "A");
    // "SetLabel" exists, but only with an argument.
    for (const char* method : {"NoSuchMethod", "SetLabel"}) {
        SCOPED_TRACE(method);
        try {
            a->InvokeLater(method, 0);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(method), std::string::npos) << e.what();
        }
    }
    // The refused calls left nothing waiting behind.
    EXPECT_FALSE(a->IsInvoking());

    // Asked for inside a callback: an error of that callback, and the frame goes on.
    a->on.update = [](R& self) { self.InvokeLater("NoSuchMethod", 0); };
    Step(*world);
    // The setup was not cleared in this test, so created, enabled and start come first. The full
    // walk after them shows that late update and gui still ran.
    EXPECT_EQ(CallbackRecorder::Take(),
              Join({{"A:created", "A:enabled", "A:start"}, Walks({"A"})}));
    std::vector<nlohmann::json> errors = TraceOf("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].value("callback", ""), "update");
    EXPECT_NE(errors[0].value("what", "").find("NoSuchMethod"), std::string::npos);
    // Only the throw inside the callback counts; the two caught by the test itself never became
    // engine errors.
    EXPECT_EQ(EngineErrorCount(), 1u);
    EXPECT_TRUE(DebugLog::Entries().empty());
}

}  // namespace
}  // namespace engine::test
