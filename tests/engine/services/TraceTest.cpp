#include "engine/services/Trace.h"

#include <gtest/gtest.h>

#include "engine/services/LogText.h"
#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

TEST(LogTextTest, BytesThatAreNotUtf8AreEscapedAndGoodTextIsKept) {
    struct Case {
        std::string text;
        const char* escaped;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // é and € stay
        {"icon\xFF\xFE.png", "icon\\xFF\\xFE.png"},
        {"\xC3", "\\xC3"},                    // a sequence cut short
        {"\xC0\xAF", "\\xC0\\xAF"},           // an overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(LogText::EscapeInvalidUtf8(c.text), c.escaped);
    EXPECT_EQ(LogText::OneLine("a\nb\xFF"), "a?b\\xFF");
    // The cut falls before a character that crosses the limit, never inside it.
    const std::string longText = std::string(LogText::kMaxBytes - 1, 'a') + "\xC3\xA9";
    EXPECT_EQ(LogText::OneLine(longText), std::string(LogText::kMaxBytes - 1, 'a') + "...");
}

TEST(TraceTest, TextThatIsNotUtf8IsWrittenEscapedAndTheRunGoesOn) {
    TempFolder folder;
    const auto file = folder / "trace.jsonl";
    Trace::Clear();
    Trace::SetClock(0, 0);
    Trace::SetFile(file);
    ASSERT_NO_THROW(Trace::Record("web", {{"url", "http://127.0.0.1/moreadicons/\xFF\xFE.png"}}));
    ASSERT_NO_THROW(Trace::Record("link", {{"ur\xFFl", nlohmann::json::array({"ok", "\xFE"})}}));
    Trace::Record("quit");
    Trace::CloseFile();

    const nlohmann::json expected[] = {
        {{"frame", 0},
         {"time", 0.0},
         {"kind", "web"},
         {"url", "http://127.0.0.1/moreadicons/\\xFF\\xFE.png"}},
        {{"frame", 0}, {"time", 0.0}, {"kind", "link"}, {"ur\\xFFl", {"ok", "\\xFE"}}},
        {{"frame", 0}, {"time", 0.0}, {"kind", "quit"}},
    };
    ASSERT_EQ(Trace::Entries().size(), 3u);
    std::istringstream lines(ReadBytes(file));
    std::string line;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Trace::Entries()[i], expected[i]);
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(nlohmann::json::parse(line), expected[i]);
    }
    Trace::Clear();
}

}  // namespace
}  // namespace engine::test
