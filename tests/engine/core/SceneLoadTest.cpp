// Scene loads: applied at the end of the frame, the last request wins, unknown
// scenes are engine errors that leave the current scene, statics survive.

#include <variant>

#include "engine/core/TimedSequence.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/core/CoreTest.h"
#include "tests/support/ScriptedSceneSource.h"

namespace engine::test {
namespace {

using R = RecordingBehaviour;
using Request = std::variant<std::string, int>;

// One test sets this to 7 and expects 7 after a load. The registered reset would make it 0, so the
// check also shows that a load runs no resets.
int gScore = 0;  // a game static, registered like the game's own

class SceneLoadTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::RegisterStatic("SceneLoadTest.gScore", &gScore);
        TypeRegistry::RegisterReset("SceneLoadTest", [] { gScore = 0; });
        scenes.Add("Menu", [](World& w) { R::AddTo(*w.CreateObject("Menu"), "M"); });
        // The child is created under the level object, so its recorder L2 follows L1 in the
        // expected callbacks.
        scenes.Add("Level", [](World& w) {
            SceneObject* level = w.CreateObject("Level");
            R::AddTo(*level, "L1");
            R::AddTo(*w.CreateObject("Child", level), "L2");
        });
        world->SetSceneSource(&scenes);
        // Positions are the scene indices: Menu is 0, Level 1 and Broken 2, so a request for 7 is
        // out of range.
        world->SetBuildList({"Menu", "Level", "Broken"});  // no scene "Broken" to build
    }

    // Gives nullptr when the object is not found or has no recorder. The pointer is good only
    // while its scene lasts; hold an ObjectRef to ask about the object after a load.
    R* Recorder(std::string_view object) const {
        SceneObject* o = world->Find(object);
        return o ? o->GetComponent<R>() : nullptr;
    }

    // A member rather than a local of SetUp, because world is given its address and the test
    // bodies load from it and add to it.
    ScriptedSceneSource scenes;
};

// The first Step uses up the start callbacks, the second asks for the load, and the third shows
// the new scene's first frame.
TEST_F(SceneLoadTest, ChangeDestroysTheOldSceneAtTheEndOfTheFrameAndStartsTheNewOneNext) {
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    world->SetTimeScale(0.5f);
    R* menu = Recorder("Menu");
    // The load destroys the object behind menu, so only this reference can still be tested
    // afterwards; it then reads false.
    const ObjectRef menuRef(menu->Object());
    SceneObject* extra = MakeObject("Extra", {"X"});  // made at run time: part of the scene
    gScore = 7;
    menu->on.update = [this, extra](R& self) {
        // The handler runs in the first two steps but acts only in the second, the one whose
        // callbacks are compared.
        if (world->Frame() != 2)
            return;
        // Due destructions go first, then the load.
        world->Destroy(extra);
        // Only a request: self stays alive for the rest of the frame, so the two calls after it
        // are still valid.
        world->RequestScene("Level");
        // Dropped with the scene.
        self.InvokeLater("Mark", 0);
        self.StartSequence(RecordAfter(WaitFrame(), "M:sequence"));
    };
    Step(*world);
    CallbackRecorder::Clear();

    Step(*world);
    // M and X both finish the frame's walk. X then ends before M, as its own destruction precedes
    // the load, and neither M:Mark nor M:sequence appears. The new objects are created and enabled
    // here but not yet started.
    EXPECT_EQ(CallbackRecorder::Take(),
              Join({Walks({"M", "X"}),
                    {"X:disabled", "X:destroyed", "M:disabled", "M:destroyed", "L1:created",
                     "L1:enabled", "L2:created", "L2:enabled"}}));
    EXPECT_FALSE(menuRef);
    EXPECT_EQ(world->Find("Extra"), nullptr);
    EXPECT_EQ(world->ActiveSceneName(), "Level");
    EXPECT_EQ(world->ActiveSceneIndex(), 1);
    EXPECT_EQ(gScore, 7);
    EXPECT_EQ(world->TimeScale(), 0.5f);

    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Join({{"L1:start", "L2:start"}, Walks({"L1", "L2"})}));
    EXPECT_EQ(EngineErrorCount(), 0u);
}

// No Step comes between the load and the first check, so LoadSceneNow itself has to carry out the
// request made during creation. B is destroyed without a start.
TEST_F(SceneLoadTest, LoadAskedForWhileTheSceneIsCreatedHappensBeforeItsFirstFrame) {
    scenes.Add("Boot", [this](World& w) {
        R* boot = R::AddTo(*w.CreateObject("Boot"), "B");
        // Set after AddTo has returned, so the test relies on created being called later than this
        // line.
        boot->on.created = [this](R&) { world->RequestScene("Menu"); };
    });
    world->SetBuildList({"Boot", "Menu"});
    ASSERT_TRUE(world->LoadSceneNow("Boot"));
    EXPECT_EQ(CallbackRecorder::Take(), (Entries{"B:created", "B:enabled", "B:disabled",
                                                 "B:destroyed", "M:created", "M:enabled"}));
    EXPECT_EQ(world->ActiveSceneName(), "Menu");
    Step(*world);
    EXPECT_EQ(CallbackRecorder::Take(), Join({{"M:start"}, Walks({"M"})}));
}

struct RequestCase {
    const char* name;
    std::vector<Request> requests;  // all in one frame
    std::string sceneAfter;
    // Whether the Menu object present at the start was replaced. LastWins ends in Menu again, so
    // the scene name alone could not tell a reload from no load.
    bool reloaded;
    std::string error;  // a text the engine error names, or empty for none
};

// UnknownLast shows there is no falling back: the bad last request replaces the good one for
// Level, and Menu stays.
const RequestCase kRequestCases[] = {
    {"ByName", {"Level"}, "Level", true, ""},
    {"ByIndex", {1}, "Level", true, ""},
    {"LastWins", {"Level", std::string("Menu")}, "Menu", true, ""},
    {"LastWinsAcrossForms", {"Menu", 1}, "Level", true, ""},
    {"UnknownName", {"Nowhere"}, "Menu", false, "Nowhere"},
    {"UnknownIndex", {7}, "Menu", false, "7"},
    {"UnknownLast", {"Level", std::string("Nowhere")}, "Menu", false, "Nowhere"},
    {"SceneThatCannotBeRead", {"Broken"}, "Menu", false, "Broken"},
};

TEST_F(SceneLoadTest, RequestsApplyAtTheEndOfTheFrameAndTheLastOneWins) {
    for (const RequestCase& c : kRequestCases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh Menu; the trace and error count are then cleared so that the
        // checks below count for this row alone.
        ASSERT_TRUE(world->LoadSceneNow("Menu"));
        Trace::Clear();
        ResetEngineErrorCount();
        R* menu = Recorder("Menu");
        const ObjectRef menuRef(menu->Object());
        menu->on.update = [this, &c](R&) {
            for (const Request& request : c.requests) {
                // The visit picks the RequestScene overload for a name or an index.
                std::visit([this](const auto& r) { world->RequestScene(r); }, request);
            }
        };
        // Runs after update in the same frame, so it would notice a request applied too early. It
        // holds menuRef by reference, so the handler has to go before this pass of the loop ends.
        menu->on.lateUpdate = [&menuRef](R&) {
            EXPECT_TRUE(menuRef) << "the old scene lasts until the end of the frame";
        };
        Step(*world);

        EXPECT_EQ(world->ActiveSceneName(), c.sceneAfter);
        EXPECT_EQ(static_cast<bool>(menuRef), !c.reloaded);
        EXPECT_TRUE(DebugLog::Entries().empty());
        std::vector<nlohmann::json> errors = TraceOf("error");
        if (c.error.empty()) {
            EXPECT_EQ(EngineErrorCount(), 0u);
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(EngineErrorCount(), 1u);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].value("what", "").find(c.error), std::string::npos)
                << errors[0].dump();
            // The current scene goes on as before.
            ASSERT_TRUE(menuRef);
            // Without this the extra Step would make the same failing request again.
            menuRef->GetComponent<R>()->on = {};
            CallbackRecorder::Clear();
            Step(*world);
            // No M:start in the list: the scene carried on and was not started afresh.
            EXPECT_EQ(CallbackRecorder::Take(), Walks({"M"}));
        }
        if (SceneObject* o = world->Find("Menu"))
            o->GetComponent<R>()->on = {};
    }
}

// The refusal shows in the false result and one engine error; the empty record proves that nothing
// was torn down or created on the way.
TEST_F(SceneLoadTest, UnknownSceneLoadedNowIsRefusedAndKeepsTheCurrentOne) {
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    const ObjectRef menuRef(world->Find("Menu"));
    CallbackRecorder::Clear();
    EXPECT_FALSE(world->LoadSceneNow("Nowhere"));
    EXPECT_TRUE(menuRef);
    EXPECT_EQ(world->ActiveSceneName(), "Menu");
    EXPECT_EQ(EngineErrorCount(), 1u);
    EXPECT_TRUE(DebugLog::Entries().empty());
    EXPECT_EQ(CallbackRecorder::Take(), Entries{});
}

}  // namespace
}  // namespace engine::test
