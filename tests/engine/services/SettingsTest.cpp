#include <gtest/gtest.h>

#include <string>

#include "engine/services/Settings.h"
#include "tests/engine/services/TempFolder.h"

using engine::Settings;
using engine::test::TempFolder;
using engine::test::WriteBytes;
using nlohmann::json;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings::ResetForTests(); }
    void TearDown() override { Settings::ResetForTests(); }

    // Replaces the same file on each call, so a test can load changed content from an unchanged
    // path.
    std::filesystem::path Write(std::string_view text) {
        std::filesystem::path file = folder / "settings.json";
        WriteBytes(file, text);
        return file;
    }

    TempFolder folder;
};

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

TEST_F(SettingsTest, TypedGettersReadTheFile) {
    auto file = Write(R"({"application_identifier": "com.example.test", "frames_per_second": 30,
                          "scale": 1.5, "fullscreen": true, "random_seed": 9007199254740993})");
    // The load must succeed before the getters mean anything, since they would quietly return
    // defaults.
    ASSERT_EQ(Settings::Load(file), std::nullopt);

    EXPECT_EQ(Settings::GetString("application_identifier", "d"), "com.example.test");
    EXPECT_EQ(Settings::GetString("absent", "d"), "d");
    EXPECT_EQ(Settings::GetInt("frames_per_second", 60), 30);
    // This is 2^53 + 1, which a double cannot hold; a getter going through floating point would
    // return 9007199254740992.
    EXPECT_EQ(Settings::GetInt("random_seed"), 9007199254740993);
    EXPECT_EQ(Settings::GetInt("absent", 60), 60);
    EXPECT_DOUBLE_EQ(Settings::GetFloat("scale", 0), 1.5);
    EXPECT_DOUBLE_EQ(Settings::GetFloat("frames_per_second", 0), 30.0);  // an int is a number
    EXPECT_TRUE(Settings::GetBool("fullscreen", false));
    EXPECT_TRUE(Settings::Has("scale"));
    EXPECT_FALSE(Settings::Has("absent"));
    EXPECT_TRUE(Settings::CheckKnown().empty());
}

TEST_F(SettingsTest, WrongTypeNamesTheKeyOnceAndUsesTheDefault) {
    auto file = Write(R"({"frames_per_second": "abc", "gui_passes_per_frame": 2.5,
                          "config_passphrase": 1234567, "platform": "Android"})");
    ASSERT_EQ(Settings::Load(file), std::nullopt);

    testing::internal::CaptureStderr();
    EXPECT_EQ(Settings::GetInt("frames_per_second", 60), 60);
    // Repeats the read on purpose: it gives the default again but must not print a second warning.
    EXPECT_EQ(Settings::GetInt("frames_per_second", 60), 60);
    EXPECT_EQ(Settings::GetInt("gui_passes_per_frame", 2), 2);
    EXPECT_EQ(Settings::GetString("config_passphrase", ""), "");
    EXPECT_FALSE(Settings::GetBool("platform", false));
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(Contains(err, "\"frames_per_second\" must be an integer, but it is \"abc\""))
        << err;
    // First and last occurrence are the same position when the key is named once. Both would also
    // agree if it were absent, which the check before rules out.
    EXPECT_EQ(err.find("frames_per_second"), err.rfind("frames_per_second")) << "twice: " << err;
    EXPECT_TRUE(Contains(err, "\"gui_passes_per_frame\" must be an integer")) << err;
    EXPECT_TRUE(Contains(err, "\"config_passphrase\" must be a text")) << err;
    // For this key the message may name the problem but not show the value, unlike "abc" above.
    EXPECT_FALSE(Contains(err, "1234567")) << "a secret was printed: " << err;
    EXPECT_TRUE(Contains(err, "\"platform\" must be true or false")) << err;

    std::vector<std::string> problems = Settings::CheckKnown();
    // The problems come from the values in the file, not from earlier getter calls. A text is
    // right for "platform", so the two integers and the passphrase remain.
    ASSERT_EQ(problems.size(), 3u);  // the boolean read of "platform" was the caller's mistake
    EXPECT_TRUE(Contains(problems[0], "config_passphrase"));
}

TEST_F(SettingsTest, LoadErrorsNameTheFileAndKeepEarlierSettings) {
    ASSERT_EQ(Settings::Load(Write(R"({"platform": "Android"})")), std::nullopt);

    struct Case {
        const char* what;
        std::string content;  // empty: no file at all
        std::string expected;
    };
    const Case cases[] = {
        {"missing file", "", "does not exist"},
        {"bad JSON on line 3", "{\n  \"a\": 1,\n  \"b\": oops\n}", ":3:8: invalid JSON"},
        {"number beyond a double", "{\"a\": 1e999}", ": invalid JSON"},
        {"top level array", "[1]", "top level must be an object"},
        {"key written twice", R"({"platform": "Android", "platform": "Linux"})",
         ": /platform: this key is written twice"},
        {"bytes after a NUL", std::string("{}\0junk", 7), ":1:3: invalid JSON: a NUL byte"},
        {"nested too deep", "{\"a\": " + std::string(20000, '[') + std::string(20000, ']') + "}",
         ": /a/0/0/0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::path file = folder / "broken.json";
        std::filesystem::remove(file);
        if (!c.content.empty())
            WriteBytes(file, c.content);
        std::optional<std::string> error = Settings::Load(file);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(Contains(*error, file.string())) << *error;
        EXPECT_TRUE(Contains(*error, c.expected)) << *error;
        EXPECT_EQ(Settings::GetString("platform"), "Android");
    }
}

TEST_F(SettingsTest, OverridesParseAsJsonElseTextAndWinOverTheFile) {
    ASSERT_EQ(Settings::Load(Write(R"({"frames_per_second": 60, "network": "wifi"})")),
              std::nullopt);

    struct Case {
        const char* assignment;
        const char* key;
        json expected;
    };
    // The split is at the first equals sign, so the address keeps its own "=1". The value must be
    // JSON as a whole: 12abc starts like a number but stays a text, and quotes turn 7 into a text.
    const Case cases[] = {
        {"frames_per_second=30", "frames_per_second", 30},
        {"network=offline", "network", "offline"},
        {"flag=true", "flag", true},
        {"ratio=0.25", "ratio", 0.25},
        {"quoted=\"7\"", "quoted", "7"},
        {"empty=", "empty", ""},
        {"list=[1,2]", "list", json::array({1, 2})},
        {"url=https://a.example/?x=1", "url", "https://a.example/?x=1"},
        {"partial=12abc", "partial", "12abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Settings::ParseOverride(c.assignment), std::nullopt) << c.assignment;
        // The comparison includes the JSON type, so 30 parsed as a text would not pass.
        EXPECT_EQ(Settings::Get(c.key), std::optional<json>(c.expected)) << c.assignment;
    }
    EXPECT_EQ(Settings::GetInt("frames_per_second", 0), 30);

    // One lacks the separator and the other has an empty key. The error must quote the assignment
    // so the user can find it.
    for (const char* bad : {"no_equals_sign", "=5"}) {
        std::optional<std::string> error = Settings::ParseOverride(bad);
        ASSERT_TRUE(error.has_value()) << bad;
        EXPECT_TRUE(Contains(*error, bad)) << *error;
    }

    // Loading the file again keeps the overrides on top.
    ASSERT_EQ(Settings::Load(Write(R"({"frames_per_second": 50})")), std::nullopt);
    EXPECT_EQ(Settings::GetInt("frames_per_second", 0), 30);
    // The override hides the file's 50 even though its type is wrong, so the getter gives the
    // caller's 60 and not the file's value.
    Settings::Override("frames_per_second", "abc");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Settings::GetInt("frames_per_second", 60), 60);
    EXPECT_TRUE(Contains(testing::internal::GetCapturedStderr(), "frames_per_second"));
}

}  // namespace
