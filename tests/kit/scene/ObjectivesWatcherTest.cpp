// The objectives watcher: it ends a mission once its objects are down and its flag was seen,
// shows the result, hides what it lists, raises the stored progress (never lowers it), and
// refuses a layout it cannot watch.

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/PrefStore.h"
#include "kit/scene/ObjectivesWatcher.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/kit/character/KitTest.h"

namespace engine::test {
namespace {

// A mission with a hidden result panel, a visible HUD to hide and an empty progress store. Each
// test fills in what the watcher looks at before its first step, as the fixture itself runs no
// frame.
class ObjectivesWatcherTest : public KitTest {
  protected:
    // The store is reset and then opened on this test's own temporary folder, so progress saved
    // elsewhere cannot decide a result here.
    void SetUp() override {
        KitTest::SetUp();
        PrefStore::ResetForTests();
        PrefStore::Open(folder.Path());
        panel = world->CreateObject("Result");
        // Starts hidden, so finding it active later means the watcher showed it.
        panel->SetActive(false);
        hud = world->CreateObject("Hud");
        watcher = world->CreateObject("Mission")->AddComponent<ObjectivesWatcher>();
        watcher->panel = panel;
        watcher->hideOnDone = {hud};
    }

    // The store lets go of its folder here, while the folder still exists: `folder` is a member
    // and is removed only when the fixture is destroyed, after TearDown.
    void TearDown() override {
        PrefStore::ResetForTests();
        KitTest::TearDown();
    }

    TempFolder folder;
    SceneObject* panel = nullptr;
    SceneObject* hud = nullptr;
    ObjectivesWatcher* watcher = nullptr;
};

// What happens to the two watched objects, and whether the mission must then be over.
struct DownCase {
    const char* name;
    bool destroyFirst;
    bool deactivateSecond;
    bool deactivateSecondsParent;
    bool done;
};

// One object down is not enough, whichever it is. In the last case the second object's own active
// flag stays on and only its parent is switched off, so the watcher has to go by the state in the
// hierarchy.
const DownCase kDownCases[] = {
    {"BothUp", false, false, false, false},
    {"OneGoneOneUp", true, false, false, false},
    {"OneUpOneInactive", false, true, false, false},
    {"GoneAndInactive", true, true, false, true},
    {"GoneAndParentInactive", true, false, true, true},
};

void PrintTo(const DownCase& c, std::ostream* os) {
    *os << c.name;
}

// Adding the parameter interface to the plain fixture lets TEST_P cases share the setup that the
// TEST_F tests use.
class ObjectsDownTest : public ObjectivesWatcherTest,
                        public ::testing::WithParamInterface<DownCase> {};

TEST_P(ObjectsDownTest, EndsOnlyWhenEveryObjectIsGoneOrInactive) {
    const DownCase& c = GetParam();
    SceneObject* first = world->CreateObject("Tank");
    SceneObject* group = world->CreateObject("Squad");
    SceneObject* second = world->CreateObject("Soldier", group);
    watcher->objects = {first, second};
    watcher->prefKey = "Truck1";
    watcher->prefValue = 2;
    // Both objects are up for these frames, so the mission must still be running. The check is
    // fatal because an early end would make everything after it meaningless.
    Step(*world, 2);
    ASSERT_FALSE(watcher->done);

    // The watcher's list still holds an entry for the destroyed object, and that entry has to
    // count as down.
    if (c.destroyFirst)
        world->Destroy(first);
    if (c.deactivateSecond)
        second->SetActive(false);
    if (c.deactivateSecondsParent)
        group->SetActive(false);
    Step(*world, 2);

    EXPECT_EQ(watcher->done, c.done);
    EXPECT_EQ(panel->ActiveSelf(), c.done);
    EXPECT_EQ(hud->ActiveSelf(), !c.done);
    // The key is never written while the mission runs, and an absent key reads as 0.
    EXPECT_EQ(PrefStore::GetInt("Truck1"), c.done ? 2 : 0);
    EXPECT_EQ(EngineErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectsDownTest, ::testing::ValuesIn(kDownCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PrefCase {
    const char* name;
    int stored;  // -1: absent
    int value;
    int expected;
};

// The stored value ends as the larger of the two: 1 with 3 gives 3, while 4 with 2 stays 4.
const PrefCase kPrefCases[] = {
    {"AbsentIsRaised", -1, 3, 3},
    {"LowerIsRaised", 1, 3, 3},
    {"HigherIsKept", 4, 2, 4},
};

void PrintTo(const PrefCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressTest : public ObjectivesWatcherTest,
                     public ::testing::WithParamInterface<PrefCase> {};

TEST_P(ProgressTest, RaisesTheStoredProgressAndNeverLowersIt) {
    const PrefCase& c = GetParam();
    // A negative value leaves the key unwritten, which is a different start from a stored 0.
    if (c.stored >= 0)
        PrefStore::SetInt("jet1", c.stored);
    SceneObject* target = world->CreateObject("Target");
    watcher->objects = {target};
    watcher->prefKey = "jet1";
    watcher->prefValue = c.value;
    // Lets the watcher see the target up before it goes down.
    Step(*world, 1);
    target->SetActive(false);
    Step(*world, 1);
    ASSERT_TRUE(watcher->done);
    EXPECT_EQ(PrefStore::GetInt("jet1"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressTest, ::testing::ValuesIn(kPrefCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectivesWatcherTest, AFlagSeenForOneFrameCountsOnceTheObjectsAreDown) {
    // The flag flips back after one frame; the watched type is the base of the one on the
    // object.
    SceneObject* heli = world->CreateObject("Helicopter");
    auto* renderer = heli->AddComponent<MeshRenderer>();
    SceneObject* runner = world->CreateObject("Runner");
    watcher->objects = {runner};
    watcher->flagObject = heli;
    watcher->flagComponent = "Renderer";
    watcher->flagField = "enabled";
    // The flag counts as seen when the field equals this value, here when the renderer is switched
    // off. It starts switched on, so the first two frames must not count.
    watcher->flagValue = false;
    Step(*world, 2);
    EXPECT_FALSE(watcher->FlagSeen());

    renderer->SetEnabled(false);
    Step(*world, 1);
    renderer->SetEnabled(true);
    // The field is back to true for both frames, so FlagSeen can hold only if the watcher
    // remembers the one frame in between.
    Step(*world, 2);
    EXPECT_TRUE(watcher->FlagSeen());
    EXPECT_FALSE(watcher->done);  // the runner is still up

    runner->SetActive(false);
    Step(*world, 1);
    EXPECT_TRUE(watcher->done);
    EXPECT_TRUE(panel->ActiveSelf());
}

// No objects are listed, so the flag alone keeps the mission open. The camera's `enabled` stays
// true and never matches the awaited false.
TEST_F(ObjectivesWatcherTest, AFlagNeverSeenHoldsTheEndBack) {
    SceneObject* heli = world->CreateObject("Helicopter");
    heli->AddComponent<Camera>();
    watcher->flagObject = heli;
    watcher->flagComponent = "Camera";
    watcher->flagField = "enabled";
    watcher->flagValue = false;
    Step(*world, 30);
    EXPECT_FALSE(watcher->done);
    EXPECT_FALSE(panel->ActiveSelf());
    world->Destroy(heli);  // gone: its flag can no longer turn
    Step(*world, 5);
    // Unlike a listed object, which counts as down once destroyed, a destroyed flag object does
    // not fulfil its condition.
    EXPECT_FALSE(watcher->done);
}

// A setup the watcher must refuse, with `says` holding a piece of the error text that tells this
// refusal from others.
struct LayoutCase {
    const char* name;
    bool withFlagObject;
    const char* component;
    const char* field;
    const char* says;
};

// The rows go from nothing set at all to a wrong field on a component that is there. AudioSource
// differs from Kamera in being a known type that this object lacks, so it gets another message.
const LayoutCase kLayoutCases[] = {
    {"NothingToWatch", false, "", "", "nothing to watch"},
    {"FlagWithoutObject", false, "Camera", "enabled", "without flagObject"},
    {"UnknownType", true, "Kamera", "enabled", "no registered component type"},
    {"TypeNotOnObject", true, "AudioSource", "enabled", "has no AudioSource"},
    {"NotABoolField", true, "Camera", "depth", "no bool field"},
    {"UnknownField", true, "Camera", "zoom", "no bool field"},
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTest : public ObjectivesWatcherTest,
                   public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, IsReportedOnceAndWatchesNothing) {
    const LayoutCase& c = GetParam();
    if (c.withFlagObject) {
        SceneObject* heli = world->CreateObject("Helicopter");
        heli->AddComponent<Camera>();
        watcher->flagObject = heli;
    }
    watcher->flagComponent = c.component;
    watcher->flagField = c.field;
    // Ten frames with a single error: the watcher switches itself off after reporting, so the
    // message is not repeated each frame.
    Step(*world, 10);
    EXPECT_EQ(EngineErrorCount(), 1u);
    const std::vector<nlohmann::json> errors = TraceOf("error");
    // Fatal, since errors[0] below needs an entry.
    ASSERT_EQ(errors.size(), 1u);
    const std::string what = errors[0].dump();
    // dump() escapes the quotes inside a JSON string, so the text searched for is \"Mission\" with
    // its backslashes. It shows that the message names the object carrying the faulty watcher.
    EXPECT_NE(what.find("\\\"Mission\\\""), std::string::npos) << what;
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
    EXPECT_FALSE(watcher->Enabled());
    EXPECT_FALSE(watcher->done);
    EXPECT_FALSE(panel->ActiveSelf());
    // A refused layout must not look like a finished mission, so the HUD stays up.
    EXPECT_TRUE(hud->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
