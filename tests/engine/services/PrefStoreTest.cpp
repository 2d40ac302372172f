#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Trace.h"
#include "engine/services/crypto/Utf8.h"
#include "tests/engine/services/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using engine::DebugLog;
using engine::PrefStore;
using engine::Trace;
using engine::test::ReadBytes;
using engine::test::TempFolder;
using engine::test::WriteBytes;

namespace {

class PrefStoreTest : public ::testing::Test {
  protected:
    // Log and trace are emptied too, because tests compare exact entry counts and call lists.
    void SetUp() override {
        PrefStore::ResetForTests();
        DebugLog::Clear();
        Trace::Clear();
    }
    // Runs before `folder` is destroyed, so the store lets go of the folder while it still exists.
    void TearDown() override { PrefStore::ResetForTests(); }

    fs::path File() const { return folder / "prefs.json"; }

    TempFolder folder;
};

std::vector<fs::path> FilesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // rfind with position 0 can match only at the start, which makes it a prefix test that
        // does not scan the rest of the name.
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(entry.path());
    }
    return found;
}

std::string JoinedLog() {
    std::string all;
    for (const std::string& line : DebugLog::Entries()) all += line + "\n";
    return all;
}

// Keeps the order of the trace and drops entries of other kinds, so tests can compare the whole
// list.
std::vector<std::string> PrefsCalls() {
    std::vector<std::string> calls;
    for (const auto& entry : Trace::Entries()) {
        if (entry["kind"] == "prefs")
            calls.push_back(entry["call"]);
    }
    return calls;
}

TEST_F(PrefStoreTest, GetsGiveDefaultsForAbsentAndOtherTypedKeys) {
    PrefStore::Open(folder.Path());
    PrefStore::SetInt("level", 7);
    PrefStore::SetString("name", "Kestrel");
    PrefStore::SetInt("retyped", 1);
    // Setting a key with the other type replaces it. The tables below expect the integer read to
    // give its default and the text read to give the new value.
    PrefStore::SetString("retyped", "now a text");

    struct IntCase {
        const char* key;
        std::int32_t def;
        std::int32_t expected;
    };
    const IntCase intCases[] = {
        {"level", -1, 7},
        {"missing", -1, -1},
        {"name", 42, 42},
        {"retyped", 5, 5},
    };
    for (const IntCase& c : intCases)
        EXPECT_EQ(PrefStore::GetInt(c.key, c.def), c.expected) << c.key;
    EXPECT_EQ(PrefStore::GetInt("missing"), 0);

    struct StringCase {
        const char* key;
        const char* def;
        const char* expected;
    };
    const StringCase stringCases[] = {
        {"name", "d", "Kestrel"},
        {"missing", "d", "d"},
        {"level", "d", "d"},
        {"retyped", "d", "now a text"},
    };
    for (const StringCase& c : stringCases) {
        EXPECT_EQ(PrefStore::GetString(c.key, c.def), c.expected) << c.key;
    }
    EXPECT_EQ(PrefStore::GetString("missing"), "");

    EXPECT_TRUE(PrefStore::HasKey("level"));
    EXPECT_TRUE(PrefStore::HasKey("retyped"));
    EXPECT_FALSE(PrefStore::HasKey("missing"));

    // The file is JSON: a text that is not UTF-8 is refused, and the old value stays.
    PrefStore::SetString("name", std::string("bad \xff byte"));
    EXPECT_EQ(PrefStore::GetString("name"), "Kestrel");
    // One entry in total, so the reads of absent and wrongly typed keys above logged nothing. It
    // must be an ASSERT because the next line indexes the list.
    ASSERT_EQ(DebugLog::Entries().size(), 1u);
    EXPECT_NE(DebugLog::Entries()[0].find("\"name\""), std::string::npos);
}

TEST_F(PrefStoreTest, ValuesSurviveCloseAndOpen) {
    const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The `s` suffix keeps the text after the NUL; a plain literal converted to a string would end
    // there. The key below ends in a NUL for the same check on names.
    const std::string oddText = "quote \" backslash \\ newline \n tab \t NUL \0 end"s;
    const std::string oddKey = "key with \" and \0"s;
    PrefStore::Open(folder.Path());
    PrefStore::SetInt("min", kMin);
    PrefStore::SetInt("max", kMax);
    PrefStore::SetString("empty", "");
    // These characters take two, three and four bytes in UTF-8.
    PrefStore::SetString("unicode", "Canyon \u00e9\u6728\U0001F680");
    PrefStore::SetString(oddKey, oddText);
    ASSERT_TRUE(PrefStore::Flush());
    PrefStore::SetInt("after flush", 3);  // only in memory until Close saves it
    PrefStore::Close();
    // The fallback is 1, so a value still in memory would show as the minimum.
    EXPECT_EQ(PrefStore::GetInt("min", 1), 1) << "Close forgets the values";

    PrefStore::Open(folder.Path());
    EXPECT_EQ(PrefStore::GetInt("min"), kMin);
    EXPECT_EQ(PrefStore::GetInt("max"), kMax);
    EXPECT_TRUE(PrefStore::HasKey("empty"));
    // A stored empty text must stay distinct from an absent key, which would give "d".
    EXPECT_EQ(PrefStore::GetString("empty", "d"), "");
    EXPECT_EQ(PrefStore::GetString("unicode"), "Canyon \u00e9\u6728\U0001F680");
    EXPECT_EQ(PrefStore::GetString(oddKey), oddText);
    EXPECT_EQ(PrefStore::GetInt("after flush"), 3);
    EXPECT_TRUE(DebugLog::Entries().empty()) << JoinedLog();
}

TEST_F(PrefStoreTest, WritesHappenOnlyOnFlushAndSaveAndAreTraced) {
    PrefStore::Open(folder.Path());
    PrefStore::SetInt("a", 1);
    EXPECT_FALSE(fs::exists(File())) << "a Set must not write";

    EXPECT_TRUE(PrefStore::Flush());
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_TRUE(PrefStore::Flush());  // an explicit flush writes even without changes
    EXPECT_TRUE(PrefStore::Save());   // nothing changed: no write
    PrefStore::SetInt("a", 2);
    EXPECT_TRUE(PrefStore::Save());
    PrefStore::Close();  // nothing pending

    // The first two pairs come from the explicit flushes. The last "write" is the Save after the
    // second Set: Save writes without a "flush" entry, and the idle Save and Close add nothing.
    std::vector<std::string> expected = {"flush", "write", "flush", "write", "write"};
    EXPECT_EQ(PrefsCalls(), expected);
    EXPECT_TRUE(FilesStartingWith(folder.Path(), ".prefs.tmp").empty());
}

TEST_F(PrefStoreTest, OpenRemovesStaleTempFiles) {
    // What a writer stopped halfway could leave: a temp file with cut-off JSON. The next one has
    // the bare prefix as its whole name, and both must go.
    WriteBytes(folder / ".prefs.tmpA1b2C3", "{\"ints\": {\"n\"");
    WriteBytes(folder / ".prefs.tmp", "");
    // An unrelated file, to show that cleaning goes by the prefix and does not empty the folder.
    WriteBytes(folder / "icon.png", "keep me");
    WriteBytes(File(), R"({"ints": {"n": 4}})");

    PrefStore::Open(folder.Path());
    EXPECT_TRUE(FilesStartingWith(folder.Path(), ".prefs.tmp").empty());
    EXPECT_TRUE(fs::exists(folder / "icon.png"));
    EXPECT_EQ(PrefStore::GetInt("n"), 4);
    EXPECT_TRUE(DebugLog::Entries().empty()) << JoinedLog();
}

TEST_F(PrefStoreTest, CorruptFileIsKeptAsideAndReported) {
    struct Case {
        const char* what;
        std::string content;
        const char* problem;  // part of the log line
    };
    const Case cases[] = {
        {"truncated JSON", R"({"ints": {"n": 1)", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"binary garbage", std::string("\x00\xff\x01{", 4), "not valid JSON"},
        {"number beyond a double", R"({"ints": {"n": 1e999}})", "not valid JSON"},
        {"top level array", "[1, 2]", "top level is not an object"},
        {"ints not an object", R"({"ints": [1]})", "\"ints\" is not an object"},
        {"unknown member", R"({"ints": {}, "floats": {}})", "unknown member \"floats\""},
        {"int stored as text", R"({"ints": {"n": "1"}})", "\"ints\".\"n\" is not an integer"},
        {"fractional int", R"({"ints": {"n": 1.5}})", "\"ints\".\"n\" is not an integer"},
        {"int above range", R"({"ints": {"n": 2147483648}})", "outside the 32-bit range"},
        {"int below range", R"({"ints": {"n": -2147483649}})", "outside the 32-bit range"},
        {"huge int", R"({"ints": {"n": 18446744073709551615}})", "outside the 32-bit range"},
        {"text stored as number", R"({"strings": {"s": 3}})", "\"strings\".\"s\" is not a text"},
        {"key of both types", R"({"ints": {"k": 1}, "strings": {"k": "x"}})", "both"},
        {"bytes after a NUL", std::string("{}\0junk", 7), "line 1, column 3: a NUL byte"},
        {"key written twice", R"({"ints": {"n": 1, "n": 2}})",
         "/ints/n: this key is written twice"},
        {"member written twice", R"({"ints": {}, "ints": {"n": 1}})",
         "/ints: this key is written twice"},
        {"nested too deep",
         R"({"ints": {"n": )" + std::string(300, '[') + std::string(300, ']') + "}}",
         "nested more than 256 levels deep"},
        // The line quotes the bad bytes escaped, so the log stays UTF-8.
        {"key not UTF-8", "{\"ints\": {\"\xFF\xFE\": 1}}", "last read: '\"\\xFF'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        fs::path file = dir / "prefs.json";
        WriteBytes(file, c.content);
        PrefStore::ResetForTests();
        DebugLog::Clear();

        PrefStore::Open(dir.Path());

        ASSERT_EQ(DebugLog::Entries().size(), 1u) << JoinedLog();
        const std::string& line = DebugLog::Entries()[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find("corrupt"), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_TRUE(engine::crypto::Utf8::IsValid(line)) << line;

        std::vector<fs::path> aside = FilesStartingWith(dir.Path(), "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), c.content);
        EXPECT_NE(line.find(aside[0].filename().string()), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(PrefStore::GetInt("n", -5), -5);
        EXPECT_FALSE(PrefStore::HasKey("k"));

        // The store works on from defaults and never touches the kept copy.
        PrefStore::SetInt("n", 9);
        EXPECT_TRUE(PrefStore::Flush());
        EXPECT_EQ(ReadBytes(aside[0]), c.content);
    }
}

TEST_F(PrefStoreTest, UnreadableFileIsNeverOverwritten) {
    // A directory cannot be read as a file, and having content it cannot be replaced by a rename
    // either. This makes the read fail whatever the user's permissions.
    fs::create_directories(File() / "inside");  // a folder where the file should be
    PrefStore::Open(folder.Path());
    ASSERT_EQ(DebugLog::Entries().size(), 1u);
    EXPECT_NE(DebugLog::Entries()[0].find("cannot read " + File().string()), std::string::npos)
        << JoinedLog();

    PrefStore::SetInt("n", 1);
    // After a failed read the store refuses to save, since it cannot know what it would replace.
    // The value set above still lives in memory.
    EXPECT_FALSE(PrefStore::Flush());
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
    EXPECT_EQ(PrefStore::GetInt("n"), 1);
}

// Restores the file size limit (and SIGXFSZ) however the test ends.
class FileSizeLimit {
  public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write fails with EFBIG and the store gets to handle it.
        oldHandler = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
    }
    void Set(rlim_t bytes) {
        // Starts from a copy, so just the soft limit changes. Lowering the hard limit could not be
        // undone without privileges.
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    void Lift() { setrlimit(RLIMIT_FSIZE, &saved); }

  private:
    rlimit saved{};
    sighandler_t oldHandler{};
};

// The write fails at every byte of the file in turn (short writes, then EFBIG) until the
// limit lets it through: each failure reports, keeps the values and leaves the old file.
TEST_F(PrefStoreTest, FailedWriteKeepsOldFileAndValues) {
    PrefStore::Open(folder.Path());
    PrefStore::SetInt("n", 1);
    ASSERT_TRUE(PrefStore::Flush());
    const std::string oldFile = ReadBytes(File());
    PrefStore::SetInt("n", 2);
    // Makes the new file longer than 300 bytes, so the loop below has that many failing limits to
    // go through.
    PrefStore::SetString("s", std::string(300, 'x'));
    // The failures are counted against log and trace, so the entries of the setup must go first.
    DebugLog::Clear();
    Trace::Clear();

    FileSizeLimit limit;
    int failures = 0;
    bool written = false;
    // The limit grows a byte at a time, and 1000 is just a stop in case no write ever succeeds.
    for (rlim_t bytes = 0; bytes < 1000 && !written; ++bytes) {
        limit.Set(bytes);
        written = PrefStore::Flush();
        // The limit holds for the whole process, so it is lifted before the checks, which may
        // themselves write output to a file.
        limit.Lift();
        if (written)
            break;
        ++failures;
        ASSERT_EQ(ReadBytes(File()), oldFile) << "limit " << bytes;
        // A failed flush must remove its own temp file at once and not leave it for the next Open.
        ASSERT_TRUE(FilesStartingWith(folder.Path(), ".prefs.tmp").empty()) << "limit " << bytes;
        ASSERT_EQ(PrefStore::GetInt("n"), 2);
        ASSERT_EQ(DebugLog::Entries().size(), static_cast<size_t>(failures));
        EXPECT_NE(DebugLog::Entries().back().find("write failed"), std::string::npos)
            << DebugLog::Entries().back();
    }
    ASSERT_TRUE(written);
    EXPECT_GT(failures, 300);
    // A failed write is not traced as a write.
    std::vector<std::string> expected(static_cast<size_t>(failures) + 1, "flush");
    expected.push_back("write");
    EXPECT_EQ(PrefsCalls(), expected);

    // Reopening proves that the values reached the file and were not just kept in memory.
    PrefStore::Close();
    PrefStore::Open(folder.Path());
    EXPECT_EQ(PrefStore::GetInt("n"), 2);
    EXPECT_EQ(PrefStore::GetString("s"), std::string(300, 'x'));
}

// Child side of the kill test: continues the counter from the file, forever.
[[noreturn]] void WriteForever(const fs::path& dir) {
    // The child starts with a copy of the parent's memory, including any state of the store, and
    // has to load from disk instead.
    PrefStore::ResetForTests();
    PrefStore::Open(dir);
    std::int32_t n = PrefStore::GetInt("n", 0);
    while (true) {
        ++n;
        PrefStore::SetInt("n", n);
        // The other three values are derived from n, so the parent can tell a state mixed from two
        // writes: with n = 100, check is 700, s is "100" and pad has 3 characters.
        PrefStore::SetInt("check", n * 7);
        PrefStore::SetString("s", std::to_string(n));
        // The length runs from 0 to 96 and changes the file size between writes, so remains of a
        // longer earlier file would show.
        PrefStore::SetString("pad", std::string(static_cast<size_t>(n % 97), 'p'));
        if (!PrefStore::Flush())
            _exit(3);
    }
}

TEST_F(PrefStoreTest, KilledWriterAlwaysLeavesACompleteEarlierState) {
    // Scale the kill delays to this disk so that kills land before, during and after writes.
    std::chrono::microseconds flushTime;
    {
        TempFolder probe;
        PrefStore::Open(probe.Path());
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) {
            PrefStore::SetInt("n", i);
            PrefStore::Flush();
        }
        // The mean of five flushes, in whole microseconds.
        flushTime = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start) /
                    5;
        // Closes the matter with the probe folder before it is deleted at the end of this block.
        PrefStore::ResetForTests();
    }
    // Four flush times, held between 3 and 30 ms. A flush of 0.5 ms would give 2 ms and is raised
    // to 3; one of 10 ms would give 40 and is cut to 30.
    const long maxDelay = std::clamp<long>(4 * flushTime.count(), 3000, 30000);
    // A new seed in each run; it is put in the failure message so that the delays can be drawn
    // again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", flush " + std::to_string(flushTime.count()) +
                 " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(200, maxDelay);

    constexpr int kKills = 150;
    std::int32_t lastN = 0;
    bool landed = false;
    int roundsWithTemps = 0;
    for (int round = 0; round < kKills; ++round) {
        PrefStore::ResetForTests();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            WriteForever(folder.Path());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        // SIGKILL cannot be caught, so the writer has no chance to tidy up or finish a write.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; otherwise it could still be writing while the
        // parent reads.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself, status " << status << " in round " << round;

        // Taken before Open, to see the folder just as the killed writer left it. The temp files
        // are counted before Open for the same reason, as Open removes them.
        bool exists = fs::exists(File());
        if (landed) {
            ASSERT_TRUE(exists) << "the file vanished in round " << round;
        }
        if (!FilesStartingWith(folder.Path(), ".prefs.tmp").empty())
            ++roundsWithTemps;

        DebugLog::Clear();
        PrefStore::Open(folder.Path());
        ASSERT_TRUE(DebugLog::Entries().empty()) << "round " << round << ": " << JoinedLog();
        ASSERT_TRUE(FilesStartingWith(folder.Path(), ".prefs.tmp").empty()) << round;
        // The writer died before its first write completed. This is fine until a file has once
        // been seen; after that the check above fails.
        if (!exists) {
            ASSERT_FALSE(PrefStore::HasKey("n"));
            continue;
        }
        std::int32_t n = PrefStore::GetInt("n", -1);
        // The child adds 1 before its first flush, so a complete file cannot hold less.
        ASSERT_GE(n, 1) << "round " << round;
        // Equal is allowed: a child killed before its first flush leaves the value of the round
        // before.
        ASSERT_GE(n, lastN) << "went backwards in round " << round;
        ASSERT_EQ(PrefStore::GetInt("check", -1), n * 7) << "round " << round;
        ASSERT_EQ(PrefStore::GetString("s"), std::to_string(n)) << "round " << round;
        ASSERT_EQ(PrefStore::GetString("pad"), std::string(static_cast<size_t>(n % 97), 'p'));
        lastN = n;
        landed = true;
    }
    PrefStore::ResetForTests();
    EXPECT_TRUE(landed) << "no write ever completed; the test proved nothing";
    // Guards against a run in which hardly any write got through, where the checks above would
    // have had little to look at.
    EXPECT_GE(lastN, 10);
    RecordProperty("final_n", lastN);
    // Kept in the test report: it shows in how many rounds a kill landed between creating a temp
    // file and disposing of it.
    RecordProperty("rounds_with_stale_temps", roundsWithTemps);
}

}  // namespace
