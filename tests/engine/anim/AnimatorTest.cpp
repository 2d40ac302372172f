// The animator: states play their timed keys in game time (real time when
// asked), loops apply their keys again each pass, and a bad key is reported
// once and skipped. States are written as scene data, through the registry.

#include "engine/anim/Animator.h"

#include <functional>
#include <optional>
#include <string_view>

#include "engine/EngineTypes.h"
#include "engine/data/FieldJson.h"
#include "engine/render/GreyscaleEffect.h"
#include "tests/engine/core/CoreTest.h"
#include "tests/support/RecordingBehaviour.h"

namespace engine::test {
namespace {

using json = nlohmann::json;

// The value is JSON kept as text: "0.25" is a number and "\"x\"" a string. The target is json so
// that a test can pass null, which means the animator's own object. An empty component name
// addresses the object itself, whose "active" is the one field the keys here can change.
json Key(double time, json target, const char* component, const char* field, const char* value) {
    return {{"time", time},
            {"target", target},
            {"component", component},
            {"field", field},
            {"value", value}};
}

// Converting the vector explicitly gives a JSON array even when there are no keys.
json State(const char* name, bool loop, std::vector<json> keys = {}) {
    return {{"name", name}, {"loop", loop}, {"keys", json(keys)}};
}

// "Door" carries the animator; "Lamp" is what its keys change.
class AnimatorTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        RegisterEngineTypes();
        lamp = world->CreateObject("Lamp");
        effect = lamp->AddComponent<GreyscaleEffect>();
        // None of the keys that apply in these tests write 1, so another value shows that a key
        // was played.
        effect->amount = 1;
        door = world->CreateObject("Door");
        door->SetActive(false);  // fields first, as a scene load does
        animator = door->AddComponent<Animator>();
    }

    // The states pass through the same field registry as scene data. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void SetStates(const json& states) {
        auto error =
            FieldJson::SetField(*animator, "states", states, FieldJson::WorldResolver(*world));
        ASSERT_FALSE(error) << *error;
    }

    /// Steps up to `maxFrames`; the first frame after which `applied` holds (0: already).
    std::optional<int> FrameWhen(const std::function<bool()>& applied, int maxFrames = 400) {
        if (applied())
            return 0;
        return StepUntil(*world, applied, maxFrames);
    }

    SceneObject* lamp = nullptr;
    GreyscaleEffect* effect = nullptr;
    SceneObject* door = nullptr;
    Animator* animator = nullptr;
};

struct TimingCase {
    const char* name;
    float timeScale;
    bool unscaledTime;
    double keyTime;
    std::optional<int> appliedInFrame;  // 0: at Play; frame 1 is the first update after it
    bool enabled = true;
};

// 1/60 s frames; the state's time 0 is frame 1.
const TimingCase kTimingCases[] = {
    {"AtZeroAtOnce", 1, false, 0, 0},
    {"HalfSecond", 1, false, 0.5, 31},
    {"OneSecondDespiteFloatSteps", 1, false, 1.0, 61},
    {"HalfSecondAtHalfSpeed", 0.5f, false, 0.5, 61},
    {"AtZeroEvenWhenStopped", 0, false, 0, 0},
    {"StoppedAtScaleZero", 0, false, 0.5, std::nullopt},
    {"UnscaledRunsAtScaleZero", 0, true, 0.5, 31},
    {"UnscaledIgnoresSlowMotion", 0.1f, true, 0.5, 31},
    {"DisabledAnimatorNeverApplies", 1, false, 0, std::nullopt, false},
};

// GoogleTest finds this overload through the type's namespace and prints the name instead of the
// bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorTimingTest : public AnimatorTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(AnimatorTimingTest, AppliesKeyInItsFrame) {
    const TimingCase& c = GetParam();
    SetStates(json::array(
        {State("fade", false, {Key(c.keyTime, "@Lamp", "GreyscaleEffect", "amount", "0.25")})}));
    animator->unscaledTime = c.unscaledTime;
    // Set while the door is still inactive, so the disabled case is not enabled even for a moment
    // when the door is switched on.
    animator->SetEnabled(c.enabled);
    door->SetActive(true);
    world->SetTimeScale(c.timeScale);
    animator->Play("fade");

    // Sixty float steps of 1/60 s may add up to slightly less than 1, yet the one-second case asks
    // for frame 61 and not 62. The cases without a frame run through the full 400 frames.
    EXPECT_EQ(FrameWhen([&] { return effect->amount == 0.25f; }), c.appliedInFrame);
    EXPECT_EQ(EngineErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Timing, AnimatorTimingTest, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, LoopAppliesKeysAgainEachPassAndAOneShotStateDoesNot) {
    // on at 0, off at 0.25, a hold at 0.5 that ends the pass.
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        lamp->SetActive(false);
        SetStates(json::array({State(
            "blink", loop,
            {Key(0.25, "@Lamp", "", "active", "false"), Key(0, "@Lamp", "", "active", "true"),
             Key(0.5, "@Lamp", "", "active", "false")})}));
        door->SetActive(true);
        animator->Play("blink");

        std::vector<int> switches;  // 0: at Play
        if (lamp->ActiveSelf())
            switches.push_back(0);
        bool wasActive = lamp->ActiveSelf();
        for (int frame = 1; frame <= 95; ++frame) {
            world->Step(kFrameStep);
            if (lamp->ActiveSelf() != wasActive)
                switches.push_back(frame);
            wasActive = lamp->ActiveSelf();
        }
        // Each pass is 30 frames: on at its start, off 15 frames in; at a pass's end
        // the hold key and the next pass's first key fall in one frame, and the loop wins.
        std::vector<int> expected =
            loop ? std::vector<int>{0, 16, 31, 46, 61, 76, 91} : std::vector<int>{0, 16};
        EXPECT_EQ(switches, expected);
        door->SetActive(false);
    }
    EXPECT_EQ(EngineErrorCount(), 0u);
}

TEST_F(AnimatorTest, PlayRestartsTheStateFromZero) {
    SetStates(json::array({State("fade", false,
                                 {Key(0, "@Lamp", "GreyscaleEffect", "amount", "0"),
                                  Key(0.5, "@Lamp", "GreyscaleEffect", "amount", "0.5")})}));
    door->SetActive(true);
    animator->Play("fade");
    Step(*world, 20);
    EXPECT_EQ(effect->amount, 0.0f);
    animator->Play("fade");  // 20 frames in: the 0.5 s key is 30 frames away again
    // Without the restart the key would come after 11 more frames, since 20 of the 31 have already
    // passed.
    EXPECT_EQ(FrameWhen([&] { return effect->amount == 0.5f; }), 31);
}

struct BadKeyCase {
    const char* name;
    json key;
    const char* problem;  // part of the report
};

// The keys are well-formed scene data, so SetStates accepts them and the fault shows only when
// they are played. The text half is no JSON without quotes. The values "\"x\"" and 1 are valid
// JSON but have the wrong type for their fields.
const BadKeyCase kBadKeys[] = {
    {"UnknownComponentType", Key(0, "@Lamp", "Flashlight", "amount", "1"), "Flashlight"},
    {"TargetLacksTheComponent", Key(0, "@Door", "GreyscaleEffect", "amount", "1"),
     "GreyscaleEffect"},
    {"UnknownField", Key(0, "@Lamp", "GreyscaleEffect", "brightness", "1"), "brightness"},
    {"ValueIsNotJson", Key(0, "@Lamp", "GreyscaleEffect", "amount", "half"), "half"},
    {"ValueOfTheWrongType", Key(0, "@Lamp", "GreyscaleEffect", "amount", "\"x\""), "amount"},
    {"ActiveNeedsABool", Key(0, "@Lamp", "", "active", "1"), "active"},
    {"ObjectFieldOtherThanActive", Key(0, "@Lamp", "", "layer", "3"), "layer"},
};

void PrintTo(const BadKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorBadKeyTest : public AnimatorTest, public ::testing::WithParamInterface<BadKeyCase> {};

TEST_P(AnimatorBadKeyTest, IsReportedOnceAndSkipped) {
    const BadKeyCase& c = GetParam();
    // The bad key shares time 0 with the first key and is listed after it, which makes it key 1 in
    // the report. The last key repeats the value 0.75 and serves to stretch the pass to 0.5 s, or
    // 30 frames.
    SetStates(json::array({State("pulse", true,
                                 {Key(0, "@Lamp", "GreyscaleEffect", "amount", "0"), c.key,
                                  Key(0.25, "@Lamp", "GreyscaleEffect", "amount", "0.75"),
                                  Key(0.5, "@Lamp", "GreyscaleEffect", "amount", "0.75")})}));
    door->SetActive(true);
    animator->Play("pulse");
    Step(*world, 100);  // passes begin in frames 1, 31, 61 and 91

    // The bad key comes up in four passes but may be reported only in the first.
    EXPECT_EQ(EngineErrorCount(), 1u);
    std::vector<json> errors = TraceOf("error");
    ASSERT_EQ(errors.size(), 1u);
    const std::string what = errors[0]["what"];
    // The report has to lead a reader to the object, the state, the key and the cause.
    for (const char* part : {"Door", "\"pulse\"", "key 1", c.problem}) {
        EXPECT_NE(what.find(part), std::string::npos) << what << " lacks " << part;
    }
    // The keys around it still play: frame 100 is 0.15 s into a pass, frame 110 past 0.25 s.
    EXPECT_EQ(effect->amount, 0.0f);
    // The 0 checked above was written again in frame 91, over the 0.75 of the pass before, so the
    // loop went on after the error.
    Step(*world, 10);
    EXPECT_EQ(effect->amount, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(BadKeys, AnimatorBadKeyTest, ::testing::ValuesIn(kBadKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AKeyWithoutTargetActsOnItsOwnObject) {
    // 0.1 s is 6 frames, so the key applies in frame 7 and 10 steps are enough.
    SetStates(json::array(
        {State("close", false, {Key(0.1, nullptr, "Animator", "unscaledTime", "true")})}));
    door->SetActive(true);
    animator->Play("close");
    Step(*world, 10);
    EXPECT_TRUE(animator->unscaledTime);
    EXPECT_EQ(EngineErrorCount(), 0u);
}

// "idle" dims the lamp at once and brightens it half a second in; "run" has no keys.
struct EnableAgainCase {
    const char* name;
    bool withDefault;
    std::function<void(Animator&, SceneObject& door)> whileRunning;  // runs 30 frames in
    std::function<void(Animator&, SceneObject& door)> bringBack;
    const char* stateAfter;
};

void SwitchOff(Animator& a, SceneObject&) {
    a.SetEnabled(false);
}
void SwitchOn(Animator& a, SceneObject&) {
    a.SetEnabled(true);
}

const EnableAgainCase kEnableAgainCases[] = {
    {"EnabledAgainRestartsTheDefaultState", true, SwitchOff, SwitchOn, "idle"},
    {"ObjectActivatedAgainRestartsIt", true, [](Animator&, SceneObject& d) { d.SetActive(false); },
     [](Animator&, SceneObject& d) { d.SetActive(true); }, "idle"},
    {"AnotherStatePlayingGoesBackToTheDefault", true,
     [](Animator& a, SceneObject&) {
         a.Play("run");
         a.SetEnabled(false);
     },
     SwitchOn, "idle"},
    {"AStatePlayedWhileOffStartsInstead", true,
     [](Animator& a, SceneObject&) {
         a.SetEnabled(false);
         a.Play("idle");
     },
     SwitchOn, "idle"},
    {"WithoutADefaultNothingPlays", false,
     [](Animator& a, SceneObject&) {
         a.Play("idle");
         a.SetEnabled(false);
     },
     SwitchOn, ""},
};

void PrintTo(const EnableAgainCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorEnableAgainTest : public AnimatorTest,
                                public ::testing::WithParamInterface<EnableAgainCase> {};

TEST_P(AnimatorEnableAgainTest, StartsOverFromTimeZero) {
    const EnableAgainCase& c = GetParam();
    SetStates(json::array({State("idle", false,
                                 {Key(0, "@Lamp", "GreyscaleEffect", "amount", "0"),
                                  Key(0.5, "@Lamp", "GreyscaleEffect", "amount", "0.5")}),
                           State("run", false)}));
    if (c.withDefault)
        animator->defaultState = "idle";
    door->SetActive(true);
    if (!c.withDefault)
        animator->Play("idle");
    EXPECT_EQ(animator->CurrentState(), "idle");
    Step(*world, 40);
    ASSERT_EQ(effect->amount, 0.5f);

    c.whileRunning(*animator, *door);
    Step(*world, 30);
    effect->amount = 1;
    c.bringBack(*animator, *door);

    EXPECT_EQ(animator->CurrentState(), c.stateAfter);
    EXPECT_EQ(animator->StateTime(), 0.0f);
    if (std::string_view(c.stateAfter) == "idle") {
        EXPECT_EQ(effect->amount, 0.0f);  // its time 0, at once
        EXPECT_EQ(FrameWhen([&] { return effect->amount == 0.5f; }), 31);
    } else {
        Step(*world, 40);
        EXPECT_EQ(effect->amount, 1.0f);
    }
    EXPECT_EQ(EngineErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EnableAgain, AnimatorEnableAgainTest,
                         ::testing::ValuesIn(kEnableAgainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AStateThatSwitchesItsAnimatorOffRunsAgainOnTheNextEnable) {
    SetStates(json::array({State("hold", false,
                                 {Key(0, "@Lamp", "GreyscaleEffect", "amount", "0.25"),
                                  Key(0.5, "@Lamp", "GreyscaleEffect", "amount", "0.75"),
                                  Key(0.5, nullptr, "Animator", "enabled", "false")})}));
    animator->defaultState = "hold";
    door->SetActive(true);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(effect->amount, 0.25f);
        EXPECT_EQ(FrameWhen([&] { return !animator->Enabled(); }), 31);
        EXPECT_EQ(effect->amount, 0.75f);
        EXPECT_EQ(animator->CurrentState(), "");
        animator->SetEnabled(true);
    }
    EXPECT_EQ(EngineErrorCount(), 0u);
}

// Where in a frame an animator is switched on; a button's click arrives as the next
// frame's input and must meet the state's time-0 keys already applied.
struct SwitchOnMomentCase {
    const char* name;
    bool playInstead;  // Play a state on a live animator instead of enabling it
    std::function<void(RecordingBehaviour::Hooks&, const std::function<void()>&)> at;
};

const SwitchOnMomentCase kSwitchOnMoments[] = {
    {"UpdateAfterTheAnimator", false,
     [](auto& on, const auto& act) { on.update = [act](auto&) { act(); }; }},
    {"LateUpdate", false,
     [](auto& on, const auto& act) { on.lateUpdate = [act](auto&) { act(); }; }},
    {"GuiPass", false, [](auto& on, const auto& act) { on.gui = [act](auto&) { act(); }; }},
    {"PlayInLateUpdate", true,
     [](auto& on, const auto& act) { on.lateUpdate = [act](auto&) { act(); }; }},
};

void PrintTo(const SwitchOnMomentCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorSwitchOnMomentTest : public AnimatorTest,
                                   public ::testing::WithParamInterface<SwitchOnMomentCase> {};

TEST_P(AnimatorSwitchOnMomentTest, TimeZeroKeysComeBeforeTheNextFramesInput) {
    const SwitchOnMomentCase& c = GetParam();
    SetStates(
        json::array({State("hold", false, {Key(0, "@Lamp", "GreyscaleEffect", "amount", "0.25")}),
                     State("idle", false)}));
    if (c.playInstead) {
        animator->defaultState = "idle";
    } else {
        animator->defaultState = "hold";
        animator->SetEnabled(false);
    }
    door->SetActive(true);
    // After the animator in scene order, so the animator's update of this frame is past.
    RecordingBehaviour* trigger = MakeObject("Trigger", {})->AddComponent<RecordingBehaviour>();
    trigger->recordFrames = false;
    bool done = false;
    c.at(trigger->on, [&] {
        if (done)
            return;
        done = true;
        if (c.playInstead) {
            animator->Play("hold");
        } else {
            animator->SetEnabled(true);
        }
    });
    Step(*world);  // the trigger's first frame
    ASSERT_TRUE(done);
    std::optional<float> seenByInput;
    world->QueueInput([&] { seenByInput = effect->amount; });
    Step(*world);
    EXPECT_EQ(seenByInput, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(SwitchOnMoments, AnimatorSwitchOnMomentTest,
                         ::testing::ValuesIn(kSwitchOnMoments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, PlayingAnUnknownStateIsAnErrorAndKeepsTheCurrentOne) {
    SetStates(json::array({State("idle", false)}));
    door->SetActive(true);
    animator->Play("idle");
    // Called by handler name with the state name as the argument. Only "idle" exists here, so the
    // call has to leave it playing and report the name it was given.
    World::CallHandler(*animator, "Play", std::string("runnnning"));
    EXPECT_EQ(animator->CurrentState(), "idle");
    std::vector<json> errors = TraceOf("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["what"].get<std::string>().find("\"runnnning\""), std::string::npos);
}

TEST_F(AnimatorTest, BoolParametersReadFalseUntilSet) {
    EXPECT_FALSE(animator->GetBool("Carry"));
    animator->SetBool("Carry", true);
    // Writing one parameter must not change the other: Carry still reads true after this.
    animator->SetBool("Aim", false);
    EXPECT_TRUE(animator->GetBool("Carry"));
    EXPECT_FALSE(animator->GetBool("Aim"));
    animator->SetBool("Carry", false);
    EXPECT_FALSE(animator->GetBool("Carry"));
}

// A copy takes over the states, which are set up as data, but not what Play and SetBool changed on
// the original: it has no current state, and Carry reads false.
TEST_F(AnimatorTest, SpawnedCopyKeepsStatesButStartsFresh) {
    SceneObject* prefab = world->CreateTemplate("Deer");
    auto* original = prefab->AddComponent<Animator>();
    original->states = {{"runnnning", true, {}}};
    original->Play("runnnning");
    original->SetBool("Carry", true);

    auto* copy = world->Spawn(*prefab)->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->states.size(), 1u);
    EXPECT_EQ(copy->states[0].name, "runnnning");
    EXPECT_EQ(copy->CurrentState(), "");
    EXPECT_FALSE(copy->GetBool("Carry"));
}

}  // namespace
}  // namespace engine::test
