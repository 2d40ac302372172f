#include <gtest/gtest.h>

#include <fstream>

#include "app/runner/Scenario.h"
#include "app/runner/ScenarioRunner.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/StringCipher.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/Repeated.h"

namespace {

using engine::test::Repeated;

const std::filesystem::path kFixtureData =
    std::filesystem::path(CANYON_SOURCE_DIR) / "tests/fixtures/data";

struct RunResult {
    int status;
    std::string message;
};

// Loads and runs the scenario `file` on the fixture's data, as run-scenario does.
RunResult RunFile(const std::filesystem::path& file) {
    Scenario scenario;
    if (auto error = Scenario::Load(file, scenario))
        return {2, *error};
    RuntimeOptions options;
    options.dataFolder = kFixtureData;
    ScenarioRunner runner(std::move(scenario), options);
    int status = runner.Run();
    return {status, runner.Message()};
}

RunResult RunText(const std::string& text) {
    engine::test::TempFolder folder;
    std::filesystem::path file = folder.Path() / "case.json";
    std::ofstream(file) << text;
    return RunFile(file);
}

// The 3 is an upper limit: the repeat passes only if "until" is met by then, so status 0 also
// shows that the click opened the panel.
TEST(ScenarioRunner, PassingScenarioExitsZero) {
    RunResult r =
        RunText(R"({"start": "Lobby", "steps": [{"frames": 2}, {"expect": {"scene": "Lobby"}},
        {"repeat": 3, "steps": [{"click": "Canvas/OpenPanel"}, {"frames": 1}],
         "until": {"active": {"Canvas/Panel": true}}}]})");
    EXPECT_EQ(r.status, 0) << r.message;
}

TEST(ScenarioRunner, FailingExpectationNamesStepAndWhatWasSeen) {
    struct Case {
        const char* steps;
        // A case has to fill all three, because the loop hands each entry to find, and a missing
        // one would be a null pointer.
        const char* mentions[3];
    };
    // Steps count from 0: in the first case the failing expect comes after a frames step, so the
    // message says step 1. The messages also tell what was seen instead, such as "Lobby" where
    // "Arena" was wanted.
    const Case cases[] = {
        {R"([{"frames": 1}, {"expect": {"scene": "Arena"}}])",
         {"step 1 (expect)", "Arena", "Lobby"}},
        {R"([{"expect": {"text": {"Canvas/Title": "Nope"}}}])",
         {"step 0 (expect)", "Nope", "Canyon Strike"}},
        {R"([{"expect": {"active": {"Canvas/Panel": true}}}])",
         {"step 0", "Canvas/Panel", "saw false"}},
        {R"([{"until": {"scene": "Arena"}, "max_seconds": 0.1}])",
         {"step 0 (until)", "not met", "Lobby"}},
        {R"([{"expect": {"pref": {"Unlocked": 2}}}])", {"step 0", "Unlocked", "saw 0"}},
        {R"([{"expect": {"log": "never logged"}}])", {"step 0", "never logged", "log"}},
        {R"([{"click": "Canvas/Missing"}])", {"step 0 (click)", "Canvas/Missing", "no control"}},
        {R"([{"repeat": 2, "steps": [{"frames": 1}], "until": {"scene": "Arena"}}])",
         {"step 0 (repeat)", "not met after 2 rounds", "Lobby"}},
        {R"([{"call": "Router:SceneLink.NoSuchHandler"}])",
         {"step 0 (call)", "NoSuchHandler", "SceneLink"}},
    };
    for (const Case& c : cases) {
        RunResult r = RunText(std::string(R"({"start": "Lobby", "steps": )") + c.steps + "}");
        EXPECT_EQ(r.status, 1) << c.steps << "\n" << r.message;
        for (const char* text : c.mentions) {
            EXPECT_NE(r.message.find(text), std::string::npos) << c.steps << "\n" << r.message;
        }
    }
}

TEST(ScenarioRunner, InvalidFileExitsTwoWithItsPosition) {
    struct Case {
        const char* text;
        const char* mention;
    };
    const Case cases[] = {
        {"{\"steps\": [\n {\"frames\": 1},\n ]}", ":3:2"},
        {R"({"steps": [{"fly": 3}]})", "/steps/0: unknown step"},
        {R"({"steps": [{"frames": 1, "until": {}}]})", "/steps/0: a step has one kind"},
        {R"({"steps": [{"expect": {"colour": 1}}]})",
         "/steps/0/expect/colour: unknown expectation"},
        {R"({"steps": [{"repeat": 2, "steps": [{"frames": 1}]}]})", "needs \"until\""},
        {R"({"stepz": []})", "/stepz: unknown key"},
        {R"({"steps": [{"frames": 1e999}]})", "not valid JSON"},
        {R"({"prefs": {"A": 1.5}, "steps": []})", "/prefs/A"},
        {R"({"globals": {"Nobody.Field": 1}, "steps": []})", "no static named \"Nobody.Field\""},
        // Values of the wrong type or beyond what the runner can hold.
        {R"({"steps": [{"frames": 1, "dt": "x"}]})",
         "/steps/0/dt: expected a frame step in seconds (more than 0, at most 1), got \"x\""},
        {R"({"steps": [{"frames": 1, "dt": 0}]})", "/steps/0/dt: expected a frame step"},
        {R"({"steps": [{"until": {"scene": "Lobby"}, "max_seconds": "x"}]})",
         "/steps/0/max_seconds: expected a number of seconds from 0 to 86400, got \"x\""},
        {R"({"steps": [{"seconds": 1e300}]})",
         "/steps/0/seconds: expected a number of seconds from 0 to 86400, got 1e+300"},
        {R"({"prefs": {"A": 9999999999}, "steps": []})",
         "/prefs/A: expected a 32-bit integer or a text, got 9999999999"},
        {R"({"steps": [{"expect": {"pref": {"A": 9999999999}}}]})", "/steps/0/expect/pref/A"},
        {R"({"steps": [{"expect": {"count": {"tag:Enemy": "x"}}}]})",
         "/steps/0/expect/count/tag:Enemy: expected a count"},
        {R"({"steps": [{"expect": {"active": {"Canvas/Panel": 1}}}]})",
         "/steps/0/expect/active/Canvas~1Panel: expected true or false, got 1"},
        {R"({"steps": [{"expect": {"scene": 9999999999}}]})", "/steps/0/expect/scene"},
        {R"({"steps": [{"expect": {"log_count": {"x": -1}}}]})", "/steps/0/expect/log_count/x"},
        {R"({"steps": [{"expect": {"trace_count": [{"match": {}, "count": "2"}]}}]})",
         "/steps/0/expect/trace_count/0/count"},
        {R"({"steps": [{"call": "Router:SceneLink.LoadIndex", "arg": 9999999999}]})",
         "/steps/0/arg: expected true, false, a 32-bit integer, a float or a text"},
        {R"({"steps": [{"send": "Router", "message": "OnHit", "damage": 1e300}]})",
         "/steps/0/damage: expected a number in the float range"},
        {R"({"steps": [{"teleport": "Router", "to": ["a", 1, 2]}]})",
         "/steps/0/to: expected [x, y, z] or a selector"},
        {R"({"steps": [{"set": {"time_scale": "fast"}}]})", "/steps/0/set/time_scale"},
        {R"({"steps": [{"repeat": 1.5, "steps": [], "until": {}}]})", "/steps/0/repeat"},
        {R"({"serve": {"/a": {"status": "ok"}}, "steps": []})", "/serve/~1a/status"},
        {R"({"serve": {"/a": {"delay_ms": 1e300}}, "steps": []})", "/serve/~1a/delay_ms"},
        // A key written twice, at the top and deeper.
        {R"({"start": "Lobby", "start": "Arena", "steps": []})",
         "/start: this key is written twice"},
        {R"({"steps": [{"expect": {"scene": "Lobby", "scene": "Arena"}}]})",
         "/steps/0/expect/scene: this key is written twice"},
    };
    for (const Case& c : cases) {
        RunResult r = RunText(c.text);
        EXPECT_EQ(r.status, 2) << c.text << "\n" << r.message;
        EXPECT_NE(r.message.find(c.mention), std::string::npos) << c.text << "\n" << r.message;
    }
}

TEST(ScenarioRunner, FilesNestedTwentyThousandDeepExitTwoNamingWhereTheLimitWasPassed) {
    constexpr size_t kDeep = 20000;
    const std::string arrays = Repeated("[", kDeep) + Repeated("]", kDeep);
    std::string repeats = R"({"frames": 1})";
    for (size_t i = 0; i < kDeep; ++i)
        repeats = R"({"repeat": 1, "until": {}, "steps": [)" + repeats + "]}";
    struct Case {
        std::string text;
        std::string pointer;  // where the limit was passed, without its repeated tail
    };
    const Case cases[] = {
        {R"({"steps": [{"set": {"Canvas/Title:Text.text": )" + arrays + "}}]}",
         "/steps/0/set/Canvas~1Title:Text.text/0/0/"},
        {R"({"settings": {"a": )" + arrays + R"(}, "steps": []})", "/settings/a/0/0/"},
        {R"({"steps": [{"expect": {"log": )" + arrays + "}}]}", "/steps/0/expect/log/0/0/"},
        {R"({"steps": [)" + repeats + "]}", "/steps/0/steps/0/steps/0/"},
    };
    for (const Case& c : cases) {
        RunResult r = RunText(c.text);
        EXPECT_EQ(r.status, 2) << r.message.substr(0, 200);
        EXPECT_NE(r.message.find("case.json: " + c.pointer), std::string::npos)
            << r.message.substr(0, 200);
        EXPECT_NE(r.message.find(": nested more than 256 levels deep"), std::string::npos)
            << r.message.substr(0, 200);
    }
}

// Runs `scenario` next to a scene file `scene` that it copies over the fixture's Lobby.
RunResult RunWithLobby(const std::string& scenario, const std::string& scene) {
    engine::test::TempFolder folder;
    std::ofstream(folder.Path() / "Lobby.json") << scene;
    std::ofstream(folder.Path() / "case.json") << scenario;
    return RunFile(folder.Path() / "case.json");
}

TEST(ScenarioRunner, ASceneThatDoesNotLoadExitsTwoLikeAnInvalidFile) {
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "x", "children": [)";
    deep += Repeated("]}", 20000) + "]}";
    struct Case {
        const char* scenario;
        std::string scene;
        const char* mentions[2];
    };
    const Case cases[] = {
        {R"({"files": {"data/scenes/Lobby.json": "Lobby.json"}, "start": "Lobby", "steps": []})",
         deep,
         {"start: scene \"Lobby\" did not load", "scenes/Lobby.json: /objects/0/children/0/"}},
        {R"({"files": {"data/scenes/Lobby.json": "Lobby.json"}, "start": "Lobby", "steps": []})",
         R"({"objects": [{"name": "A", "name": "B"}]})",
         {"did not load", "scenes/Lobby.json: /objects/0/name: this key is written twice"}},
        {R"({"start": "Nowhere", "steps": []})", "", {"start: scene \"Nowhere\"", "build list"}},
        {R"({"files": {"data/scenes/Arena.json": "Lobby.json"}, "start": "Lobby",
             "steps": [{"frames": 1}, {"restart": "Arena"}]})",
         "[]",
         {"step 1 (restart): the restarted scene did not load", "scenes/Arena.json"}},
    };
    for (const Case& c : cases) {
        RunResult r = RunWithLobby(c.scenario, c.scene);
        EXPECT_EQ(r.status, 2) << c.scenario << "\n" << r.message.substr(0, 300);
        for (const char* text : c.mentions) {
            EXPECT_NE(r.message.find(text), std::string::npos) << c.scenario << "\n"
                                                               << r.message.substr(0, 300);
        }
    }
}

// A handler that throws what no step expects.
class ThrowingProbe : public engine::Behaviour {
  public:
    void Boom() { throw std::runtime_error("boom from the handler"); }
    static void Register() {
        engine::TypeRegistry::Register<ThrowingProbe>("ScenarioRunnerTestThrowingProbe")
            .Handler("Boom", &ThrowingProbe::Boom);
    }
};

TEST(ScenarioRunner, AnExceptionOutOfAStepFailsTheRunInsteadOfEndingTheProcess) {
    ThrowingProbe::Register();
    RunResult r = RunWithLobby(
        R"({"files": {"data/scenes/Lobby.json": "Lobby.json"}, "start": "Lobby",
            "steps": [{"frames": 1}, {"call": "Thrower:ScenarioRunnerTestThrowingProbe.Boom"}]})",
        R"({"objects": [{"name": "Thrower",
                         "components": [{"type": "ScenarioRunnerTestThrowingProbe"}]}]})");
    EXPECT_EQ(r.status, 1) << r.message;
    EXPECT_NE(r.message.find("step 1 (call): stopped by boom from the handler"), std::string::npos)
        << r.message;
}

}  // namespace

namespace {

TEST(ScenarioRunnerFiles, EncryptedFilesUseTheConfiguredPassphrase) {
    engine::test::TempFolder folder;
    std::ofstream(folder.Path() / "plain.xml") << "<IDs AdmobBanner=\"b\"/>";
    std::ofstream(folder.Path() / "case.json") << R"({
        "settings": {"config_passphrase": "Q7#vLm2!pX9@rT4z"},
        "files": {"home/copy.enc": {"encrypt": "plain.xml"}, "home/plain.txt": "plain.xml"},
        "start": "Lobby", "steps": [{"frames": 1}]})";
    Scenario scenario;
    // Load returns an optional error, so an empty result is the success case.
    ASSERT_FALSE(Scenario::Load(folder.Path() / "case.json", scenario));
    RuntimeOptions options;
    options.dataFolder = kFixtureData;
    options.homeFolder = folder.Path() / "home";
    ScenarioRunner runner(std::move(scenario), options);
    ASSERT_EQ(runner.Run(), 0) << runner.Message();

    // The entry "home/copy.enc" is found as copy.enc in options.homeFolder.
    std::ifstream in(folder.Path() / "home/copy.enc");
    std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(StringCipher::Decrypt(sealed, "Q7#vLm2!pX9@rT4z"), "<IDs AdmobBanner=\"b\"/>");
    // The wrong passphrase must not give the text back, which shows that the content depends on
    // the configured one.
    EXPECT_EQ(StringCipher::Decrypt(sealed, "wrong-passphrase"), "");
}

}  // namespace
