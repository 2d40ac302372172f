/*
 * Checks the process-wide Application service: the facts it takes from Settings, the links and
 * quit requests it records in Trace, and the data and writable files it gives access to.
 * Application, Settings and Trace keep static state, so the fixture resets them around the tests,
 * and a test changes settings or folders before it asks for results. File tests build their own
 * tree in a TempFolder and place a file outside the permitted folder to show that it can't be
 * reached.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/Application.h"
#include "engine/services/RecordingLinkOpener.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "tests/engine/services/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using engine::Application;
using engine::NetworkReachability;
using engine::RecordingLinkOpener;
using engine::Settings;
using engine::Trace;
using engine::test::ReadBytes;
using engine::test::TempFolder;
using engine::test::WriteBytes;

namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::ResetForTests();
        Settings::ResetForTests();
        // Cleared only here, so tests may count trace entries from zero.
        Trace::Clear();
    }
    void TearDown() override {
        Application::ResetForTests();
        Settings::ResetForTests();
    }
};

// Sets an environment variable for the scope, restoring the old value.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = getenv(name))
            saved = old;
        // A null value removes the variable for the scope.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that didn't exist before is removed again and not left behind as an empty one.
    ~ScopedEnv() { saved ? setenv(name, saved->c_str(), 1) : unsetenv(name); }

  private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass literals.
    const char* name;
    std::optional<std::string> saved;
};

TEST_F(ApplicationTest, FactsComeFromSettingsWithDefaults) {
    EXPECT_EQ(Application::Identifier(), "com.canyonstrike.game");
    EXPECT_EQ(Application::Platform(), "Linux");
    EXPECT_FALSE(Application::IsAndroid());
    Settings::Override("application_identifier", "com.example.other");
    Settings::Override("platform", "Android");
    EXPECT_EQ(Application::Identifier(), "com.example.other");
    EXPECT_TRUE(Application::IsAndroid());
}

TEST_F(ApplicationTest, ReachabilityFollowsTheNetworkSetting) {
    struct Case {
        // Empty means that the setting is left unset, which differs from setting it to an unknown
        // word.
        std::optional<const char*> network;
        NetworkReachability expected;
        bool complains;
    };
    const Case cases[] = {
        {std::nullopt, NetworkReachability::ViaLocalNetwork, false},
        {"wifi", NetworkReachability::ViaLocalNetwork, false},
        {"carrier", NetworkReachability::ViaCarrier, false},
        {"offline", NetworkReachability::NotReachable, false},
        {"satellite", NetworkReachability::ViaLocalNetwork, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network.value_or("(absent)"));
        // Drops the previous row's override; otherwise the row without a value would inherit one.
        Settings::ResetForTests();
        if (c.network)
            Settings::Override("network", *c.network);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Application::Reachability(), c.expected);
        // Asked twice on purpose: an unknown value still gives the local network, but the
        // complaint may be printed only the first time.
        EXPECT_EQ(Application::Reachability(), c.expected);
        std::string err = testing::internal::GetCapturedStderr();
        if (c.complains) {
            EXPECT_NE(err.find("\"network\" is \"satellite\""), std::string::npos) << err;
            // If the first line break is also the last character, exactly one line was printed.
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "reported more than once: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST_F(ApplicationTest, OpenURLIsTracedAndHandedToTheOpener) {
    Application::OpenURL("https://example.com/privacy");
    auto* recorder = dynamic_cast<RecordingLinkOpener*>(&Application::GetLinkOpener());
    ASSERT_NE(recorder, nullptr) << "headless runs record links by default";
    EXPECT_EQ(recorder->Links(), std::vector<std::string>{"https://example.com/privacy"});

    auto installed = std::make_unique<RecordingLinkOpener>();
    // The raw pointer is taken before ownership moves to Application, so it is usable only until
    // the opener is replaced or reset.
    RecordingLinkOpener* mine = installed.get();
    Application::SetLinkOpener(std::move(installed));
    Application::OpenURL("javascript:alert(1)");  // traced even though a real opener refuses it
    EXPECT_EQ(mine->Links(), std::vector<std::string>{"javascript:alert(1)"});

    // Both links are in the trace in call order, so tracing doesn't depend on which opener is
    // installed.
    ASSERT_EQ(Trace::Entries().size(), 2u);
    EXPECT_EQ(Trace::Entries()[0]["kind"], "link");
    EXPECT_EQ(Trace::Entries()[0]["url"], "https://example.com/privacy");
    EXPECT_EQ(Trace::Entries()[1]["url"], "javascript:alert(1)");
}

TEST_F(ApplicationTest, QuitAndScreenFlagsResetForTests) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    Application::SetKeepScreenAwake(true);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_TRUE(Application::KeepScreenAwake());
    // Quit leaves an entry, while the screen flag leaves none. Quit only records the request; the
    // process goes on.
    ASSERT_EQ(Trace::Entries().size(), 1u);
    EXPECT_EQ(Trace::Entries()[0]["kind"], "quit");

    Application::ResetForTests();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_FALSE(Application::KeepScreenAwake());
}

TEST_F(ApplicationTest, DataFilesAreListedAndReadOnlyInsideTheDataFolder) {
    TempFolder root;
    fs::path data = root / "data";
    for (const char* name : {"a.json", "b.json", "notes.txt", "scenes/Game_Play.json",
                             "scenes/Main_Menu.json", "scenes/old/Test.json"}) {
        // Each file's content names its own path, so reading the wrong file would show.
        WriteBytes(data / name, std::string("content of ") + name);
    }
    fs::create_directories(data / "folder.json");  // a folder is not a file
    // Lies next to the data folder, as the target for the paths below that try to climb out.
    WriteBytes(root / "secret.txt", "outside");
    Application::SetDataFolder(data);

    using List = std::vector<std::string>;
    struct ListCase {
        const char* pattern;
        List expected;
    };
    const ListCase lists[] = {
        {"*.json", {"a.json", "b.json"}},
        {"*", {"a.json", "b.json", "notes.txt"}},
        {"scenes/*.json", {"scenes/Game_Play.json", "scenes/Main_Menu.json"}},
        {"scenes/*/*.json", {"scenes/old/Test.json"}},
        {"*/Main*", {"scenes/Main_Menu.json"}},
        {"s*s/G*y.json", {"scenes/Game_Play.json"}},
        {"notes.txt", {"notes.txt"}},
        {"../*.txt", {}},
        {"/etc/*", {}},
        {"missing/*", {}},
    };
    for (const ListCase& c : lists) {
        EXPECT_EQ(Application::ListDataFiles(c.pattern), c.expected) << c.pattern;
    }

    EXPECT_EQ(Application::ReadDataFile("scenes/Game_Play.json"),
              std::optional<std::string>("content of scenes/Game_Play.json"));

    struct RefusedCase {
        // A std::string, because one path holds a NUL character that a C string would end at; the
        // s suffix on that literal keeps the whole text.
        std::string path;
        const char* reason;
    };
    // Paths are judged by their form: "./a.json" is refused although it would name a file inside
    // the folder. A folder is reported as if it didn't exist.
    const RefusedCase refused[] = {
        {"../secret.txt", "\"..\" part"},
        {"scenes/../../secret.txt", "\"..\" part"},
        {"./a.json", "\".\""},
        {(root / "secret.txt").string(), "absolute"},
        {"", "empty"},
        {"scenes\\Game_Play.json", "'\\'"},
        {"a.json\0.png"s, "NUL"},
        {"missing.json", "does not exist"},
        {"folder.json", "does not exist"},
    };
    for (const RefusedCase& c : refused) {
        std::string error;
        EXPECT_EQ(Application::ReadDataFile(c.path, &error), std::nullopt) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
}

TEST_F(ApplicationTest, WritableFilesAreReplacedWholeAndNamesMustBePlain) {
    TempFolder root;
    fs::path home = root / "home";  // not there yet: created on first use
    WriteBytes(root / "outside.png", "outside");
    Application::SetWritableFolder(home);
    EXPECT_EQ(Application::WritableFolder(), home);
    EXPECT_TRUE(fs::is_directory(home));

    // Holds a zero, 0xff and a line break, bytes that text handling would cut short or alter.
    const std::vector<std::uint8_t> icon = {0x89, 'P', 'N', 'G', 0, 0xff, '\n'};
    EXPECT_FALSE(Application::WritableFileExists("icon_1.png"));
    ASSERT_TRUE(Application::WriteWritableFile("icon_1.png", icon));
    EXPECT_TRUE(Application::WritableFileExists("icon_1.png"));
    EXPECT_EQ(Application::ReadWritableFile("icon_1.png"), icon);
    // Shorter than the first content, so bytes left over from the old file would show up in the
    // read.
    ASSERT_TRUE(Application::WriteWritableFile("icon_1.png", {1, 2}));
    EXPECT_EQ(Application::ReadWritableFile("icon_1.png"), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(Application::ReadWritableFile("absent.png"), std::nullopt);
    // 200 characters is the longest name accepted here; 201 is refused below.
    ASSERT_TRUE(Application::WriteWritableFile(std::string(200, 'n'), icon));

    // Besides path tricks this covers names kept for other uses: the .write.tmp prefix of
    // temporary files, and prefs.json with its .corrupt- copies.
    const std::string refused[] = {
        "",
        ".",
        "..",
        "../outside.png",
        "sub/icon.png",
        "sub\\icon.png",
        "icon\0.png"s,
        std::string(201, 'n'),
        ".write.tmp123",
        ".hidden",
        "prefs.json",
        "prefs.json.corrupt-1700000000",
    };
    for (const std::string& name : refused) {
        std::string error;
        EXPECT_FALSE(Application::IsPlainFileName(name)) << name;
        EXPECT_FALSE(Application::WriteWritableFile(name, icon, &error)) << name;
        EXPECT_NE(error.find("not a plain file name"), std::string::npos) << error;
        // The file behind "../outside.png" does exist, so false here shows that the name is
        // checked before the disk is asked.
        EXPECT_FALSE(Application::WritableFileExists(name)) << name;
        EXPECT_EQ(Application::ReadWritableFile(name), std::nullopt) << name;
    }
    EXPECT_EQ(ReadBytes(root / "outside.png"), "outside");

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"icon_1.png", std::string(200, 'n')}))
        << "no temp files left behind";
}

TEST_F(ApplicationTest, WritableFolderDefaultsToXdgDataHomeThenHome) {
    TempFolder root;
    {
        // The block ends this override before the next one starts. The temporary path may go after
        // this line, because setenv copies the value.
        ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").c_str());
        EXPECT_EQ(Application::WritableFolder(), root / "xdg" / "canyon-strike");
        EXPECT_TRUE(fs::is_directory(root / "xdg" / "canyon-strike"));
    }
    // A relative path in this variable is ignored, so the lookup falls through to HOME.
    // Application isn't reset in between, so the folder must be worked out anew from the
    // environment.
    ScopedEnv relativeXdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", (root / "me").c_str());
    // Planted before the folder is first asked for, since that call does the cleaning up.
    WriteBytes(root / "me/.local/share/canyon-strike/.write.tmpStale", "half");
    EXPECT_EQ(Application::WritableFolder(), root / "me/.local/share/canyon-strike");
    EXPECT_FALSE(fs::exists(root / "me/.local/share/canyon-strike/.write.tmpStale"))
        << "stale temp files are removed on first use";
}

}  // namespace
