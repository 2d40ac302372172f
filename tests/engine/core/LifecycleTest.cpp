// The frame-order and lifecycle contract: every test records the callbacks the
// engine makes and compares the whole list.

#include <algorithm>
#include <limits>

#include "engine/core/TimedSequence.h"
#include "tests/engine/core/CoreTest.h"
#include "tests/support/ScriptedSceneSource.h"

namespace engine::test {
namespace {

using R = RecordingBehaviour;

class LifecycleTest : public CoreTest {
  protected:
    // TearDown destroys the world before this member goes, so the source outlives the world that
    // points to it.
    ScriptedSceneSource scenes;
};

// Scene order is depth first: A's behaviours in the order they were added, then its child C, then
// the next root B. A behaviour gets created and enabled as a pair before the next one has its
// turn.
TEST_F(LifecycleTest, SceneLoadCreatesAndEnablesInSceneOrderThenStartsAllBeforeAnyUpdate) {
    scenes.Add("Menu", [](World& w) {
        SceneObject* a = w.CreateObject("A");
        R::AddTo(*a, "A1");
        R::AddTo(*a, "A2");
        R::AddTo(*w.CreateObject("C", a), "C");
        R::AddTo(*w.CreateObject("B"), "B");
        SceneObject* off = w.CreateObject("Off");
        off->SetActive(false);
        R::AddTo(*off, "Off");
        R::AddTo(*w.CreateObject("E"), "E", /*enabled=*/false);
    });
    world->SetSceneSource(&scenes);
    world->SetBuildList({"Menu"});

    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    // E is created although it is disabled, but gets no enabled call and no start. Off sits on an
    // inactive object and is not even created.
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"A1:created", "A1:enabled", "A2:created", "A2:enabled", "C:created",
                       "C:enabled", "B:created", "B:enabled", "E:created"}));

    // In the first frame the four starts come before any update; the second frame has no starts
    // left.
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(),
              Join({Each({"A1", "A2", "C", "B"}, "start"), Walks({"A1", "A2", "C", "B"})}));
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Walks({"A1", "A2", "C", "B"}));
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateIsCreatedAtOnceAndStartsNextFrame) {
    // Between BeginBuild and EndBuild the callbacks are held back. Late can therefore be switched
    // off after its recorder was added and still count as not created.
    world->BeginBuild();
    SceneObject* a = MakeObject("A", {"A"});
    SceneObject* late = MakeObject("Late", {"L"});
    late->SetActive(false);
    world->EndBuild();
    a->GetComponent<R>()->on.update = [this, late](R&) {
        if (world->Frame() == 2)
            late->SetActive(true);
    };
    Step(*world);
    CallbackRecorder::Clear();

    Step(*world);
    // L is created and enabled in the middle of A's update, but takes no part in the rest of this
    // frame. Its start comes at the head of frame 3, followed by its first update.
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"A:update", "L:created", "L:enabled", "A:late", "A:gui", "A:gui"}));
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Join({{"L:start"}, Walks({"A", "L"})}));
}

// A copy of the active Shot, child included, gets its created and enabled calls inside Spawn. A
// copy of the inactive Mine joins the scene silently and gets them when it is activated.
TEST_F(LifecycleTest, SpawnOfActiveTemplateIsLiveAtOnceAndOfInactiveOneOnActivation) {
    SceneObject* a = MakeObject("A", {"A"});
    SceneObject* shot = world->CreateTemplate("Shot");
    R::AddTo(*shot, "S");
    R::AddTo(*world->CreateObject("Trail", shot), "T");
    SceneObject* mine = world->CreateTemplate("Mine");
    R::AddTo(*mine, "M");
    mine->SetActive(false);
    SceneObject* shotCopy = nullptr;
    SceneObject* mineCopy = nullptr;
    a->GetComponent<R>()->on.update = [&](R&) {
        if (world->Frame() != 2)
            return;
        shotCopy = world->Spawn(*shot);
        mineCopy = world->Spawn(*mine);
    };
    Step(*world);
    // Templates are never part of the scene.
    EXPECT_EQ(CallbackRecorder::Take(),
              Join({{"A:created", "A:enabled", "A:start"}, Walks({"A"})}));

    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"A:update", "S:created", "S:enabled", "T:created",
                                                 "T:enabled", "A:late", "A:gui", "A:gui"}));
    ASSERT_TRUE(shotCopy && mineCopy);
    // Both copies are appended after A in the order they were spawned, the inactive one too. The
    // templates themselves are not among the roots.
    EXPECT_EQ(world->Roots(), (std::vector<SceneObject*>{a, shotCopy, mineCopy}));
    EXPECT_EQ(shotCopy->Name(), "Shot");
    EXPECT_TRUE(shotCopy->ActiveInHierarchy());
    EXPECT_FALSE(mineCopy->ActiveSelf());

    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Join({{"S:start", "T:start"}, Walks({"A", "S", "T"})}));

    // Activated between frames: created and enabled come at once, the start with the next step.
    mineCopy->SetActive(true);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"M:created", "M:enabled"}));
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Join({{"M:start"}, Walks({"A", "S", "T", "M"})}));
}

// The new copy is placed inside the tree that is being copied. If the walk over the source met the
// copy, it would copy it again, so the source has to be taken as it was before the call.
TEST_F(LifecycleTest, SpawnUnderItsOwnSourceCopiesTheSourceTreeOnce) {
    struct Case {
        const char* root;
        const char* child;
        bool underChild;  // else under the root
    };
    // The first case puts the copy beside AC, the second below BC, which is a part of the source
    // still to be copied.
    for (const Case& c : {Case{"A", "AC", false}, Case{"B", "BC", true}}) {
        SCOPED_TRACE(c.root);
        SceneObject* root = MakeObject(c.root, {c.root});
        SceneObject* child = MakeObject(c.child, {c.child}, root);
        SceneObject* parent = c.underChild ? child : root;
        CallbackRecorder::Clear();

        SceneObject* copy = world->Spawn(*root, parent);
        const std::string r = c.root;
        const std::string ch = c.child;
        EXPECT_EQ(CallbackRecorder::Take(),
                  (Entries{r + ":created", r + ":enabled", ch + ":created", ch + ":enabled"}));
        EXPECT_EQ(copy->Parent(), parent);
        ASSERT_EQ(copy->ChildCount(), 1u);
        EXPECT_EQ(copy->FirstChild()->Name(), c.child);
        // In the second case this is the decisive check: the copied BC must not contain the copy
        // that was just placed under the original BC.
        EXPECT_EQ(copy->FirstChild()->ChildCount(), 0u);
        EXPECT_EQ(parent->Children().back(), copy);
    }
}

TEST_F(LifecycleTest, DisableAndEnableAlternateAndNeverCreateOrStartAgain) {
    SceneObject* o = MakeObject("O", {"A", "B"});
    R* ra = o->GetComponents<R>()[0];
    R* rb = o->GetComponents<R>()[1];
    Step(*world);
    CallbackRecorder::Clear();

    rb->SetEnabled(false);
    // Repeating the same setting is not a change and triggers no second callback.
    rb->SetEnabled(false);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"B:disabled"}));
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Walks({"A"}));

    rb->SetEnabled(true);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"B:enabled"}));
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Walks({"A", "B"}));

    // Disabled during the walk, before its turn: skipped at once.
    ra->on.update = [rb](R&) { rb->SetEnabled(false); };
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"A:update", "B:disabled", "A:late", "A:gui", "A:gui"}));
    // Removed, as the hook would otherwise switch B off again in the frames to come.
    ra->on.update = {};

    rb->SetEnabled(true);
    // Switching the object off disables both behaviours but leaves their own enabled settings
    // alone, so switching it on again brings both back without a new created or start.
    o->SetActive(false);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"B:enabled", "A:disabled", "B:disabled"}));
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});
    o->SetActive(true);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"A:enabled", "B:enabled"}));
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Walks({"A", "B"}));
}

TEST_F(LifecycleTest, ActivationGoesParentFirstAndACallbackSwitchingBackEndsTheChange) {
    SceneObject* p = MakeObject("P", {"P1", "P2"});
    MakeObject("C", {"C"}, p);
    Step(*world);
    CallbackRecorder::Clear();

    p->SetActive(false);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"P1:disabled", "P2:disabled", "C:disabled"}));
    p->SetActive(true);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"P1:enabled", "P2:enabled", "C:enabled"}));

    R* p1 = p->GetComponents<R>()[0];
    bool switchedBack = false;
    // The callback runs while SetActive(false) is still working through the tree, with P1 as the
    // first behaviour reached. The flag limits the switch back to one time.
    p1->on.disabled = [p, &switchedBack](R&) {
        if (switchedBack)
            return;
        switchedBack = true;
        p->SetActive(true);
    };
    p->SetActive(false);
    // Only P1 was disabled, so only P1 is enabled again. The outer change stops there, and P2 and
    // C never hear of it.
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"P1:disabled", "P1:enabled"}));
    Step(*world);
    // All three still get their full walks, so the cancelled change left no behaviour half
    // switched off.
    EXPECT_EQ(CallbackRecorder::Take(), Walks({"P1", "P2", "C"}));
}

TEST_F(LifecycleTest, BehaviourEnabledDuringStartStepStartsInItAndAfterItNextFrame) {
    world->BeginBuild();
    R* c = R::AddTo(*world->CreateObject("Early"), "C", /*enabled=*/false);
    SceneObject* woken = MakeObject("Woken", {"W"});
    woken->SetActive(false);
    R* a = MakeObject("A", {"A"})->GetComponent<R>();
    R* d = R::AddTo(*world->CreateObject("D"), "D", /*enabled=*/false);
    world->EndBuild();
    // C and D are created at EndBuild, since their objects are active, but they are not enabled. W
    // is on an inactive object and is not created yet.
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"C:created", "A:created", "A:enabled", "D:created"}));

    // C and W come before A in scene order, so a single pass would miss them.
    a->on.start = [c, woken](R&) {
        c->SetEnabled(true);
        woken->SetActive(true);
    };
    // By the time of the updates the start step is over, so D is enabled in frame 1 but has its
    // start and its first walks in frame 2.
    a->on.update = [this, d](R&) {
        if (world->Frame() == 1)
            d->SetEnabled(true);
    };
    Step(*world);
    // C and W start after A, which woke them, but the walks that follow use scene order, with C
    // and W ahead of A.
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"A:start", "C:enabled", "W:created", "W:enabled", "C:start", "W:start",
                       "C:update", "W:update", "A:update", "D:enabled", "C:late", "W:late",
                       "A:late", "C:gui", "W:gui", "A:gui", "C:gui", "W:gui", "A:gui"}));
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Join({{"D:start"}, Walks({"C", "W", "A", "D"})}));
}

TEST_F(LifecycleTest, FrameRunsInputPhysicsStartUpdateInvokesSequencesLateGuiRenderEnd) {
    world->SetPhysicsStep([](double) { CallbackRecorder::Record("physics"); });
    world->SetRenderer([] { CallbackRecorder::Record("render"); });
    world->BeginBuild();
    R* a = MakeObject("A", {"A"})->GetComponent<R>();
    SceneObject* x = MakeObject("X", {"X"});
    // Keeps X's update, late and GUI calls out of the list, while its start, disabled and
    // destroyed calls are still recorded.
    x->GetComponent<R>()->recordFrames = false;
    world->EndBuild();
    CallbackRecorder::Clear();

    // The calls up to Destroy are made before the first frame and take effect in it, at their own
    // places in the order: the input first, the removal of X last, after rendering.
    world->QueueInput([] { CallbackRecorder::Record("input"); });
    a->InvokeLater("Mark", 0);
    a->StartSequence(RecordAfter(WaitFrame(), "A:sequence"));
    world->Destroy(x);
    // No delay and no wait, asked for inside a frame: in the next one.
    a->on.update = [this, a](R&) {
        if (world->Frame() != 1)
            return;
        a->InvokeLater("Mark", 0);
        a->StartSequence(RecordAfter(WaitSeconds(0), "A:sequence"));
    };

    const double physicsStep = 0.02;  // one physics step per frame
    Step(*world, 1, physicsStep);
    // One Mark and one sequence entry only: the pair asked for in this frame's update does not run
    // until the next frame, even with a delay of 0. Otherwise a behaviour that asks again each
    // time could keep one frame going forever.
    EXPECT_EQ(CallbackRecorder::Take(),
              (Entries{"input", "physics", "A:start", "X:start", "A:update", "A:Mark", "A:sequence",
                       "A:late", "A:gui", "A:gui", "render", "X:disabled", "X:destroyed"}));
    Step(*world, 1, physicsStep);
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"physics", "A:update", "A:Mark", "A:sequence",
                                                 "A:late", "A:gui", "A:gui", "render"}));
}

TEST_F(LifecycleTest, QuitReachesLiveBehavioursInSceneOrderThenTheHooksOnce) {
    world->BeginBuild();
    // Asleep is disabled and Off is inactive, so neither hears of the quit.
    MakeObject("A", {"A", "Asleep"})->GetComponents<R>()[1]->SetEnabled(false);
    MakeObject("Off", {"Off"})->SetActive(false);
    MakeObject("B", {"B"});
    world->EndBuild();
    world->AddQuitHook([] { CallbackRecorder::Record("store written"); });
    Step(*world);
    CallbackRecorder::Clear();

    world->Quit();
    // The second call must do nothing: neither the behaviours nor the hook run again.
    world->Quit();
    // The hook comes after the last behaviour, so whatever behaviours do on quitting is done
    // before it runs.
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"A:quit", "B:quit", "store written"}));
    EXPECT_TRUE(world->HasQuit());
}

// --- destroy ---------------------------------------------------------------

constexpr int kNever = std::numeric_limits<int>::max();

// The delay counts in scaled time from the moment of asking: 0.5 s is 30 frames, so asking in
// frame 3 gives frame 33, and half speed gives frame 60. At scale 0 the time never comes. Without
// a delay the object goes at the end of the frame that is running, or of the next one when asked
// between frames.
struct DestroyCase {
    const char* name;
    double delay;
    float timeScale;
    long askedInFrame;  // 0: between frames, before the first
    int dueFrame;
};

const DestroyCase kDestroyCases[] = {
    {"NoDelayBetweenFrames", 0, 1, 0, 1},
    {"NoDelayFromOwnUpdate", 0, 1, 3, 3},
    {"HalfSecond", 0.5, 1, 0, 30},
    {"HalfSecondFromUpdate", 0.5, 1, 3, 33},
    {"HalfSecondAtHalfSpeed", 0.5, 0.5, 0, 60},
    {"HalfSecondWithTimeStopped", 0.5, 0, 0, kNever},
};

void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyTest : public CoreTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyTest, ObjectGoesAtTheEndOfTheDueFrameWithItsChildren) {
    const DestroyCase& c = GetParam();
    world->SetTimeScale(c.timeScale);
    world->BeginBuild();
    SceneObject* x = MakeObject("X", {"X"});
    SceneObject* child = MakeObject("XC", {"XC"}, x);
    world->EndBuild();
    // The raw pointers must not be used once the objects are destroyed. These references turn
    // empty at that point, so they can still be tested.
    const ObjectRef xRef(x);
    const ObjectRef childRef(child);
    const Ref<R> recorderRef(child->GetComponent<R>());
    if (c.askedInFrame == 0)
        world->Destroy(x, c.delay);
    // Frames count from 1 inside a step, so the value 0 never matches here, and those cases do not
    // ask a second time.
    x->GetComponent<R>()->on.update = [&](R&) {
        if (world->Frame() == c.askedInFrame)
            world->Destroy(x, c.delay);
    };
    CallbackRecorder::Clear();

    // 200 frames are over three seconds at 60 frames per second, enough to show that a stopped
    // clock holds back the half-second delay.
    const int lastFrame = c.dueFrame == kNever ? 200 : c.dueFrame;
    for (int frame = 1; frame <= lastFrame; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Checked before the step, so the objects must have lasted through the frame before. If
        // one went too early, the test ends here and does not step on.
        ASSERT_TRUE(xRef && childRef && recorderRef);
        Step(*world);
        Entries log = CallbackRecorder::Take();
        if (frame < c.dueFrame) {
            EXPECT_EQ(std::count(log.begin(), log.end(), "X:disabled"), 0);
            continue;
        }
        // An object asked to go before the first frame is still started and gets the whole frame.
        Entries starts = frame == 1 ? Entries{"X:start", "XC:start"} : Entries{};
        // The due frame runs in full before the removal. The whole tree is disabled first, parent
        // before child, and only then destroyed in the same order.
        EXPECT_EQ(log, Join({starts,
                             Walks({"X", "XC"}),
                             {"X:disabled", "XC:disabled", "X:destroyed", "XC:destroyed"}}));
    }
    if (c.dueFrame == kNever) {
        EXPECT_TRUE(xRef && childRef);
        return;
    }
    EXPECT_FALSE(xRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(world->Find("X"), nullptr);
    // One more frame shows that no callback reaches the destroyed behaviours.
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});
}

INSTANTIATE_TEST_SUITE_P(Delays, DestroyTest, ::testing::ValuesIn(kDestroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
