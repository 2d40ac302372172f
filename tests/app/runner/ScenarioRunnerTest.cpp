/*
 * Runs scenarios written as JSON text and checks the status and message that come back: 0 for a
 * pass, 1 for a step that fails, 2 for a scenario that is not valid. The text goes through a
 * temporary file, Scenario::Load and ScenarioRunner::Run, with the game data taken from the
 * fixture folder. The failure tables pair a scenario with pieces of text its message must contain,
 * so the wording around those pieces is free to change. The last test also reads back a file that
 * the run wrote, to see which passphrase sealed it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/runner/Scenario.h"
#include "app/runner/ScenarioRunner.h"
#include "game/ads/StringCipher.h"
#include "tests/engine/services/TempFolder.h"

namespace {

const std::filesystem::path kFixtureData =
    std::filesystem::path(CANYON_SOURCE_DIR) / "tests/fixtures/data";

struct RunResult {
    int status;
    std::string message;
};

// A scenario that does not load never reaches the runner: the 2 is put in here, with the load
// error as the message. Otherwise status and message both come from the runner.
RunResult RunText(const std::string& text) {
    engine::test::TempFolder folder;
    std::filesystem::path file = folder.Path() / "case.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(file) << text;
    Scenario scenario;
    if (auto error = Scenario::Load(file, scenario))
        return {2, *error};
    RuntimeOptions options;
    options.dataFolder = kFixtureData;
    ScenarioRunner runner(std::move(scenario), options);
    int status = runner.Run();
    return {status, runner.Message()};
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
    };
    for (const Case& c : cases) {
        RunResult r = RunText(c.text);
        EXPECT_EQ(r.status, 2) << c.text << "\n" << r.message;
        EXPECT_NE(r.message.find(c.mention), std::string::npos) << c.text << "\n" << r.message;
    }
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
