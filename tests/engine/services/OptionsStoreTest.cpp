#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/DebugLog.h"
#include "engine/services/GameOptions.h"
#include "engine/services/OptionsStore.h"
#include "tests/engine/services/TempFolder.h"

namespace fs = std::filesystem;
using engine::DebugLog;
using engine::GameOptions;
using engine::OptionsStore;
using engine::test::ReadBytes;
using engine::test::TempFolder;
using engine::test::WriteBytes;

namespace {

class OptionsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        OptionsStore::ResetForTests();
        DebugLog::Clear();
    }
    void TearDown() override { OptionsStore::ResetForTests(); }

    fs::path File() const { return folder / "options.json"; }

    TempFolder folder;
};

std::string JoinedLog() {
    std::string all;
    for (const std::string& line : DebugLog::Entries()) all += line + "\n";
    return all;
}

GameOptions Changed() {
    GameOptions o;
    o.mouseSensitivity = 2.5f;
    o.invertY = true;
    o.fieldOfView = 75;
    o.masterVolume = 0.5f;
    o.effectsVolume = 0.3f;
    o.musicVolume = 0;
    o.fullscreen = true;
    o.SetWindowSize(1600, 900);
    o.windowX = -20;
    o.windowY = 40;
    o.shadows = false;
    o.resolutionScale = 0.7f;
    o.effectsDensity = 0.123457f;  // off the grid (a hand-edited file): kept as it was
    EXPECT_TRUE(o.Bind("jump", "Left Ctrl"));
    return o;
}

TEST_F(OptionsStoreTest, OptionsSurviveARestart) {
    OptionsStore::Open(folder.Path());
    EXPECT_EQ(OptionsStore::Current(), GameOptions());
    ASSERT_TRUE(OptionsStore::Set(Changed()));

    OptionsStore::ResetForTests();  // the next run
    OptionsStore::Open(folder.Path());
    EXPECT_EQ(OptionsStore::Current(), Changed());
    EXPECT_EQ(OptionsStore::Current().KeyOf("jump"), "Left Ctrl");
    EXPECT_TRUE(DebugLog::Entries().empty()) << JoinedLog();
}

TEST_F(OptionsStoreTest, ARebindFromTheScreenIsWrittenAtOnce) {
    OptionsStore::Open(folder.Path());
    OptionsStore::RequestRebind("reload");
    EXPECT_EQ(OptionsStore::PendingRebind(), "reload");
    ASSERT_TRUE(OptionsStore::CompleteRebind("F"));
    EXPECT_EQ(OptionsStore::PendingRebind(), "");
    OptionsStore::ResetForTests();
    OptionsStore::Open(folder.Path());
    EXPECT_EQ(OptionsStore::Current().KeyOf("reload"), "F");
}

TEST_F(OptionsStoreTest, ABadFileIsKeptAsideAndTheDefaultsLoad) {
    const std::string bad = "{\"fieldOfView\": 70, \"invertY\": 1}";
    WriteBytes(File(), bad);
    OptionsStore::Open(folder.Path());
    EXPECT_EQ(OptionsStore::Current(), GameOptions());
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ReadBytes(folder / "options.json.bad"), bad);
    ASSERT_EQ(DebugLog::Entries().size(), 1u) << JoinedLog();
    EXPECT_EQ(DebugLog::Entries()[0], "Options: " + File().string() +
                                          " is bad (\"invertY\" is not true or false); kept it "
                                          "as options.json.bad, using the defaults");
    // The next write makes a good file again; the bad one stays for the player.
    ASSERT_TRUE(OptionsStore::Set(Changed()));
    EXPECT_EQ(ReadBytes(folder / "options.json.bad"), bad);
}

TEST_F(OptionsStoreTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    fs::create_directories(File() / "inside");  // a folder where the file should be
    OptionsStore::Open(folder.Path());
    EXPECT_EQ(OptionsStore::Current(), GameOptions());
    EXPECT_FALSE(OptionsStore::Set(Changed()));
    EXPECT_EQ(OptionsStore::Current(), Changed()) << "kept for the run";
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
    ASSERT_EQ(DebugLog::Entries().size(), 2u) << JoinedLog();
    EXPECT_EQ(DebugLog::Entries()[0], "Options: " + File().string() +
                                          ": cannot read: not a regular file; using the defaults "
                                          "and leaving the file untouched");
    EXPECT_EQ(DebugLog::Entries()[1], "Options: not writing " + File().string() +
                                          ": it could not be read at start; the options stay "
                                          "for this run");
}

TEST_F(OptionsStoreTest, WritesLeaveNoTempFiles) {
    OptionsStore::Open(folder.Path());
    WriteBytes(folder / ".options.tmpABC123", "left by a killed run");
    OptionsStore::Open(folder.Path());
    ASSERT_TRUE(OptionsStore::Set(Changed()));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"options.json"});
}

TEST_F(OptionsStoreTest, InMemoryNothingIsWritten) {
    OptionsStore::OpenInMemory();
    EXPECT_TRUE(OptionsStore::Set(Changed()));
    EXPECT_EQ(OptionsStore::FilePath(), fs::path());
    EXPECT_EQ(OptionsStore::Current(), Changed());
}

TEST_F(OptionsStoreTest, TheDefaultFolderFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = oldXdg ? oldXdg : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(OptionsStore::DefaultFolder(), fs::path("/tmp/cfg/canyon-strike"));
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(OptionsStore::DefaultFolder(), fs::path("/home/someone/.config/canyon-strike"));
    if (oldXdg)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// Each value the file may hold out of its range, and each fault that makes the file bad.
struct FileCase {
    const char* text;
    const char* clampedOrFault;  // the clamp note, or the fault
    bool bad;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.text;
}

class GameOptionsFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(GameOptionsFileTest, OutOfRangeIsClampedAndFaultsAreNamed) {
    const FileCase& c = GetParam();
    GameOptions read;
    std::vector<std::string> clamped;
    auto fault = GameOptions::FromJson(nlohmann::json::parse(c.text), read, clamped);
    if (c.bad) {
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(*fault, c.clampedOrFault);
    } else {
        ASSERT_FALSE(fault.has_value()) << *fault;
        ASSERT_EQ(clamped.size(), 1u);
        EXPECT_EQ(clamped[0], c.clampedOrFault);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameOptionsFileTest,
    ::testing::Values(
        FileCase{R"({"mouseSensitivity": 0})",
                 R"("mouseSensitivity" = 0 is outside 0.1..5; using 0.1)", false},
        FileCase{R"({"fieldOfView": 200})", R"("fieldOfView" = 200 is outside 50..100; using 100)",
                 false},
        FileCase{R"({"masterVolume": -1})", R"("masterVolume" = -1 is outside 0..1; using 0)",
                 false},
        FileCase{R"({"effectsVolume": 1.5})", R"("effectsVolume" = 1.5 is outside 0..1; using 1)",
                 false},
        FileCase{R"({"musicVolume": 7})", R"("musicVolume" = 7 is outside 0..1; using 1)", false},
        FileCase{R"({"resolutionScale": 0.1})",
                 R"("resolutionScale" = 0.1 is outside 0.5..1; using 0.5)", false},
        FileCase{R"({"effectsDensity": 2})", R"("effectsDensity" = 2 is outside 0..1; using 1)",
                 false},
        FileCase{R"({"window": {"width": 10}})",
                 R"("window.width" = 10 is outside 320..8192; using 320)", false},
        FileCase{R"({"window": {"height": 99999999999}})",
                 R"("window.height" = 99999999999 is outside 320..8192; using 8192)", false},
        FileCase{R"({"window": {"x": -40000, "y": 0}})",
                 R"("window.x" = -40000 is outside -32768..32768; using -32768)", false},
        FileCase{R"([1])", "the top level is not an object", true},
        FileCase{R"({"volume": 1})", R"(unknown member "volume")", true},
        FileCase{R"({"fieldOfView": "wide"})", R"("fieldOfView" is not a number)", true},
        FileCase{R"({"fullscreen": "yes"})", R"("fullscreen" is not true or false)", true},
        FileCase{R"({"window": {"width": 1280.5}})", R"("window.width" is not a whole number)",
                 true},
        FileCase{R"({"window": {"x": 5}})", R"("window" gives only one of "x" and "y")", true},
        FileCase{R"({"window": {"depth": 5}})", R"(unknown member "window.depth")", true},
        FileCase{R"({"keys": {"fly": "F"}})", R"(unknown action "keys.fly")", true},
        FileCase{R"({"keys": {"jump": ""}})", R"("keys.jump" is not a key name)", true},
        FileCase{R"({"keys": {"jump": "W"}})",
                 R"("keys": "W" is bound to both "forward" and "jump")", true}));

TEST(GameOptionsTest, StepsStayOnTheGridAndWithinTheLimits) {
    GameOptions o;
    EXPECT_TRUE(o.StepNumber("masterVolume", -3));
    EXPECT_FLOAT_EQ(o.masterVolume, 0.7f);
    EXPECT_TRUE(o.StepNumber("masterVolume", 10));
    EXPECT_FLOAT_EQ(o.masterVolume, 1.0f);
    o.resolutionScale = 0.66f;  // the low quality's scale, off the grid
    o.StepNumber("resolutionScale", 1);
    EXPECT_FLOAT_EQ(o.resolutionScale, 0.8f);
    EXPECT_FALSE(o.StepNumber("brightness", 1));
}

TEST(GameOptionsTest, ABoundKeyMovesOffTheActionThatHadIt) {
    GameOptions o;
    ASSERT_TRUE(o.Bind("jump", "W"));
    EXPECT_EQ(o.KeyOf("jump"), "W");
    EXPECT_EQ(o.KeyOf("forward"), "Space");
    EXPECT_FALSE(o.Bind("fly", "F"));
    EXPECT_FALSE(o.Bind("jump", std::string(40, 'x')));
    o.ResetKeys();
    EXPECT_EQ(o, GameOptions());
}

}  // namespace
