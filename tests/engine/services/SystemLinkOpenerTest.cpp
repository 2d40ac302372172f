/*
 * Checks which links may be opened and how an allowed link reaches the opener program. The fixture
 * writes a shell script that records its arguments in argv.txt beside itself, and the tests hand
 * the path of that script to SystemLinkOpener. The script runs as a separate process, so
 * WaitForChildren() has to succeed before argv.txt is read. Which files exist afterwards shows
 * what was started.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/services/LinkOpener.h"
#include "engine/services/SystemLinkOpener.h"
#include "tests/engine/services/TempFolder.h"

namespace fs = std::filesystem;
using engine::LinkOpener;
using engine::SystemLinkOpener;
using engine::test::ReadBytes;
using engine::test::TempFolder;
using engine::test::WriteBytes;

namespace {

TEST(LinkOpener, OnlyHttpHttpsAndMarketLinksAreAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The refused rows include a scheme that only begins like an allowed one, text in front of the
    // scheme, and a space, newline or DEL character inside an otherwise good address.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.canyonstrike.game", true},
        {"https://a.example/x;rm$(id)`id`|&", true},  // odd but harmless as one argument
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"httpsx://example.com", false},
        {"-https://example.com", false},
        {"--help", false},
        {"https", false},
        {"", false},
        {"https://a.example/ b", false},
        {"https://a.example/\nb", false},
        {"https://a.example/\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkOpener::IsAllowedLink(c.url), c.allowed) << c.url;
}

class SystemLinkOpenerTest : public ::testing::Test {
  protected:
    // A stand-in for xdg-open that writes its argument count and arguments to a file.
    void SetUp() override {
        script = folder / "fake-opener";
        // The script fills argv.txt.part and renames it last, so argv.txt is complete as soon as
        // it exists. The brackets show where each argument begins and ends.
        WriteBytes(script,
                   "#!/bin/sh\n"
                   "out=\"$(dirname \"$0\")/argv.txt\"\n"
                   "printf '%s\\n' \"$#\" > \"$out.part\"\n"
                   "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.part\"; done\n"
                   "mv \"$out.part\" \"$out\"\n");
        // A file written through a stream has no execute permission, and without it the script
        // could not be started.
        fs::permissions(script, fs::perms::owner_all);
    }

    TempFolder folder;
    fs::path script;
};

TEST_F(SystemLinkOpenerTest, LinkReachesTheOpenerAsOneArgument) {
    SystemLinkOpener opener(script.string());
    // A shell would expand ${IFS} to white space, so this link holds commands without containing a
    // space, which would get it refused.
    const std::string link =
        "https://a.example/?q=1;touch${IFS}pwned;$(touch${IFS}pwned)`id`"
        "&x='y'\"z\"|cat>pwned";
    ASSERT_TRUE(opener.Open(link));
    ASSERT_TRUE(opener.WaitForChildren(std::chrono::seconds(10)));
    EXPECT_EQ(ReadBytes(folder / "argv.txt"), "1\n[" + link + "]\n");
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(SystemLinkOpenerTest, RefusedLinksAndMissingProgramsStartNothing) {
    SystemLinkOpener opener(script.string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("--version"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("link refused"), std::string::npos) << err;
    EXPECT_NE(err.find("file:///etc/passwd"), std::string::npos) << err;
    // With no time to wait, true means that no child was left running.
    EXPECT_TRUE(opener.WaitForChildren(std::chrono::milliseconds(0)));
    EXPECT_FALSE(fs::exists(folder / "argv.txt"));

    SystemLinkOpener missing((folder / "no-such-opener").string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing.Open("https://example.com"));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no-such-opener"), std::string::npos) << err;
}

}  // namespace
