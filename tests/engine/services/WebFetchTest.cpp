// Web requests against a loopback server and the data folder: outcomes, limits, refused
// addresses, when results show, the trace, and requests that outlive their sequence.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/runner/TestServer.h"
#include "engine/core/TimedSequence.h"
#include "engine/render/Texture.h"
#include "engine/services/Application.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "engine/services/WebFetch.h"
#include "tests/engine/core/CoreTest.h"
#include "tests/engine/services/PngTestWriter.h"
#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The body cap in force for these tests. The /large route and big.bin are one byte longer, and the
// expected error texts spell out 65536, so a new value has to be carried into those texts.
constexpr std::int64_t kTestMaxBytes = 65536;

// A TCP socket on 127.0.0.1 that either listens (and is never answered) or is only bound,
// so a connection to it is refused.
class LoopbackSocket {
  public:
    explicit LoopbackSocket(bool listening) {
        // Non-blocking, so that accept() in HasConnection returns at once when nobody has
        // connected instead of hanging the test.
        fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The port in the zeroed address is 0, which lets the system choose a free one. Only after
        // bind can getsockname read the chosen port back, so the order of this chain matters; it
        // stops at the first call that fails.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            (listening && listen(fd, 4) != 0) ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("loopback socket failed");
        }
        port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(fd); }

    std::string Address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Takes one pending connection off the queue and closes it, so a second call reports only a
    // further connection.
    bool HasConnection() const {
        const int client = accept(fd, nullptr, nullptr);
        if (client < 0)
            return false;
        close(client);
        return true;
    }

  private:
    int fd = -1;
    int port = 0;
};

// Canned answers by path. The tests expect status 200 from routes that name none. body_file is
// looked up in the folder handed to TestServer, where SetUp writes icon.png. The delays are chosen
// against the timeouts: /slow needs 1000 ms and is requested with a limit of 300 ms, while
// /slow-ok needs 300 ms and runs under the fixture's 3000 ms.
const nlohmann::json kRoutes = {
    {"/good", {{"body", "hello web"}}},
    {"/moved", {{"status", 302}, {"headers", {{"Location", "/good"}}}}},
    {"/missing", {{"status", 404}, {"body", "not here"}}},
    {"/broken", {{"status", 500}, {"body", "oops"}}},
    {"/drip", {{"drip_bytes_per_s", 5}}},
    {"/slow", {{"delay_ms", 1000}, {"body", "late"}}},
    {"/slow-ok", {{"delay_ms", 300}, {"body", "in time"}}},
    {"/endless", {{"endless", true}}},
    {"/large", {{"body", std::string(kTestMaxBytes + 1, 'y')}}},
    {"/loop", {{"status", 302}, {"headers", {{"Location", "/loop"}}}}},
    {"/to-ftp", {{"status", 302}, {"headers", {{"Location", "ftp://127.0.0.1/file"}}}}},
    {"/icon", {{"body_file", "icon.png"}}},
};

class WebFetchTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The resets have to come before the overrides below, which they would otherwise wipe out.
        Settings::ResetForTests();
        Application::ResetForTests();
        Settings::Override(std::string(WebFetch::kConnectTimeoutMs), 500);
        Settings::Override(std::string(WebFetch::kTimeoutMs), 3000);
        // With a window of one second, /drip is given up for being slow before the 3000 ms hard
        // cap can end it, so the two errors stay distinct.
        Settings::Override(std::string(WebFetch::kLowSpeedSeconds), 1);
        Settings::Override(std::string(WebFetch::kMaxBytes), kTestMaxBytes);
        Settings::Override(std::string(WebFetch::kMaxRedirects), 2);
        WriteBytes(files / "icon.png", IconPng());
        // Only this file lies inside the data folder; icon.png and secret.txt are its neighbours,
        // which lets the address tests reach for something outside.
        WriteBytes(files / "data" / "cfg" / "a.xml", "<config/>");
        WriteBytes(files / "secret.txt", "outside");
        Application::SetDataFolder(files / "data");
        server = std::make_unique<TestServer>(kRoutes, files.Path());
    }

    void TearDown() override {
        // Transfers still running talk to the server, so they get up to 5 seconds to end before it
        // is destroyed. The result is ignored: teardown goes on even if some are left.
        WaitUntilIdle();
        server.reset();
        CoreTest::TearDown();
        Settings::ResetForTests();
        Application::ResetForTests();
    }

    static std::string IconPng() {
        // One row of two RGBA pixels with 8 bits per channel: the left one is 1, 2, 3, 4 and the
        // right one 5, 6, 7, 8.
        const PngTestWriter::Bytes png =
            PngTestWriter::Make(2, 1, 8, PngTestWriter::kRgba, {{1, 2, 3, 4, 5, 6, 7, 8}});
        return std::string(png.begin(), png.end());
    }

    std::string Url(const std::string& path) const { return server->BaseAddress() + path; }

    /// Steps frames, 1 ms of wall clock apart, until `request` is done; the frames that took.
    std::optional<int> StepUntilDone(const WebRequest& request,
                                     std::chrono::milliseconds limit = 5s) {
        const Clock::time_point end = Clock::now() + limit;
        for (int frames = 1; Clock::now() < end; ++frames) {
            // A result shows only through a frame step, so sleeping alone would never see the
            // request done. The first step counts as 1, and running out of time gives nullopt,
            // which lets callers assert on the returned value directly.
            world->Step(kFrameStep);
            if (request.IsDone())
                return frames;
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

    // Polls the number of running transfers without stepping the World. After it returns true,
    // results may be in but not yet shown, and several tests look at just that gap.
    static bool WaitUntilIdle(std::chrono::milliseconds limit = 5s) {
        const Clock::time_point end = Clock::now() + limit;
        while (WebFetch::InFlight() > 0) {
            if (Clock::now() >= end)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Declared before server, so the folder is destroyed after the server that reads from it.
    TempFolder files;
    std::unique_ptr<TestServer> server;
};

// --- outcomes of a web GET ---------------------------------------------------------------

struct OutcomeCase {
    const char* name;
    const char* path;
    // Expected for failures as well: 0 when no answer arrived, otherwise the status of the last
    // answer received.
    int status;
    const char* body;      // expected body on success, null for an error
    const char* errorHas;  // part of the expected error text
    // Rows that leave this out get the same 3000 ms as the fixture.
    std::int64_t timeoutMs = 3000;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

// An answer can start well and still fail, so status and error are separate columns. /drip,
// /endless and /large send status 200 before the body breaks a limit, and the two bad redirects
// keep their 302. /slow ends with 0 because its 300 ms run out before the answer that is due after
// 1000 ms. /large has 65537 bytes, the smallest size over the cap.
const OutcomeCase kOutcomes[] = {
    {"Good", "/good", 200, "hello web", nullptr},
    {"RedirectFollowed", "/moved", 200, "hello web", nullptr},
    {"NotFound", "/missing", 404, nullptr, "HTTP 404"},
    {"ServerError", "/broken", 500, nullptr, "HTTP 500"},
    {"DripEndsByLowSpeed", "/drip", 200, nullptr, "too slow"},
    {"SlowAnswerHitsTheHardCap", "/slow", 0, nullptr, "timed out", 300},
    {"EndlessBodyOverTheCap", "/endless", 200, nullptr, "limit of 65536 bytes"},
    {"AnnouncedBodyOverTheCap", "/large", 200, nullptr, "limit of 65536 bytes"},
    {"RedirectLoopCapped", "/loop", 302, nullptr, "Maximum (2) redirects"},
    {"RedirectToFtpRefused", "/to-ftp", 302, nullptr, "ftp"},
};

// WithParamInterface adds GetParam() without bringing in a second ::testing::Test base, which
// WebFetchTest already has.
class WebOutcomeTest : public WebFetchTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(WebOutcomeTest, EndsAsExpected) {
    const OutcomeCase& c = GetParam();
    // Set before Get, so that the request starts under the limit of its own row.
    Settings::Override(std::string(WebFetch::kTimeoutMs), c.timeoutMs);
    std::shared_ptr<WebRequest> request = WebFetch::Get(Url(c.path));
    ASSERT_TRUE(StepUntilDone(*request)) << "not done in time";

    EXPECT_EQ(request->Status(), c.status);
    if (c.body != nullptr) {
        EXPECT_EQ(request->Error(), std::nullopt);
        EXPECT_EQ(request->Text(), c.body);
        EXPECT_EQ(request->Bytes().size(), std::string(c.body).size());
    } else {
        ASSERT_TRUE(request->Error());
        EXPECT_NE(request->Error()->find(c.errorHas), std::string::npos) << *request->Error();
        // A failed request exposes no partial body, although /missing sends "not here" and
        // /endless delivers bytes before it is cut off.
        EXPECT_EQ(request->Text(), "");
        EXPECT_TRUE(request->Bytes().empty());
    }
}

// The lambda makes the case name part of the test name, so names must be unique and contain only
// characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Http, WebOutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebFetchTest, ConnectionRefusedIsAnError) {
    // Bound but not listening: the port stays taken, so no other program can start answering on
    // it, and connecting to it is refused.
    LoopbackSocket closed(false);
    std::shared_ptr<WebRequest> request = WebFetch::Get(closed.Address("/x"));
    ASSERT_TRUE(StepUntilDone(*request));
    ASSERT_TRUE(request->Error());
    EXPECT_NE(request->Error()->find("connect"), std::string::npos) << *request->Error();
    EXPECT_EQ(request->Status(), 0);
}

TEST_F(WebFetchTest, OfflineFailsAtOnceWithoutConnectingButPackageFilesWork) {
    Settings::Override(std::string(Settings::kNetwork), "offline");
    // The system completes connections to a listening socket even when nobody accepts them, so an
    // attempt made in spite of the offline setting would be found by HasConnection.
    LoopbackSocket listener(true);
    std::shared_ptr<WebRequest> web = WebFetch::Get(listener.Address("/x"));
    std::shared_ptr<WebRequest> file = WebFetch::Get("package:cfg/a.xml");
    // Neither request uses a worker: the web one fails without connecting, and the package file is
    // read without one. A single step is therefore enough to show both results.
    EXPECT_EQ(WebFetch::InFlight(), 0u);

    world->Step(kFrameStep);
    ASSERT_TRUE(web->IsDone());
    ASSERT_TRUE(web->Error());
    EXPECT_NE(web->Error()->find("not reachable"), std::string::npos) << *web->Error();
    EXPECT_FALSE(listener.HasConnection());
    ASSERT_TRUE(file->IsDone());
    EXPECT_EQ(file->Text(), "<config/>");
}

// --- addresses that are not the web ----------------------------------------------------

struct AddressCase {
    const char* name;
    // A function of the files folder instead of a plain string, because the name of the temporary
    // folder is known only at run time. The lambdas in the table capture nothing, so they convert
    // to this pointer type.
    std::string (*address)(const std::filesystem::path& files);
    const char* errorHas;  // null: reads the package file cfg/a.xml
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

// Run from the folder that holds the data folder, which is "./data" as by default.
const AddressCase kAddresses[] = {
    {"PackageFile", [](const auto&) { return std::string("package:cfg/a.xml"); }, nullptr},
    {"PlainPathFromTheWorkingFolder", [](const auto&) { return std::string("./data/cfg/a.xml"); },
     nullptr},
    {"PlainAbsolutePath", [](const auto& f) { return (f / "data/cfg/a.xml").string(); }, nullptr},
    {"PlainPathIsNotInsideTheDataFolder", [](const auto&) { return std::string("cfg/a.xml"); },
     "outside the data folder"},
    {"PlainPathOutside", [](const auto& f) { return (f / "secret.txt").string(); },
     "outside the data folder"},
    {"PlainPathDotDot", [](const auto&) { return std::string("data/../data/cfg/a.xml"); },
     "\"..\""},
    {"PackageDotDot", [](const auto&) { return std::string("package:../secret.txt"); }, "\"..\""},
    {"PackageAbsolute", [](const auto& f) { return "package:" + (f / "data/cfg/a.xml").string(); },
     "absolute"},
    {"PackageMissing", [](const auto&) { return std::string("package:cfg/none.xml"); },
     "does not exist"},
    {"Empty", [](const auto&) { return std::string(); }, "empty"},
    {"Ftp", [](const auto&) { return std::string("ftp://127.0.0.1/a"); }, "scheme \"ftp\""},
    {"File", [](const auto& f) { return "file://" + (f / "secret.txt").string(); },
     "scheme \"file\""},
    {"Javascript", [](const auto&) { return std::string("javascript:alert(1)"); },
     "scheme \"javascript\""},
};

// Works in `folder` for its lifetime.
class WorkingFolder {
  public:
    // The initializer saves the old folder before the body changes it. The working folder belongs
    // to the whole process, so a change that is not undone would leak into later tests.
    explicit WorkingFolder(const std::filesystem::path& folder)
        : saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(saved); }

  private:
    std::filesystem::path saved;
};

class WebAddressTest : public WebFetchTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(WebAddressTest, ReadsTheDataFolderOnlyOrRefuses) {
    const AddressCase& c = GetParam();
    // "./data" is relative, so the working folder has to be switched before such paths are used.
    // As a local of the test body, this object switches back before the fixture deletes the
    // folder.
    WorkingFolder working(files.Path());
    Application::SetDataFolder("./data");
    std::shared_ptr<WebRequest> request = WebFetch::Get(c.address(files.Path()));
    EXPECT_EQ(WebFetch::InFlight(), 0u) << "no worker for a non-web address";
    world->Step(kFrameStep);
    ASSERT_TRUE(request->IsDone());
    if (c.errorHas == nullptr) {
        EXPECT_EQ(request->Error(), std::nullopt);
        EXPECT_EQ(request->Text(), "<config/>");
        // A file read reports 200 like a web answer, so the same status check works for both kinds
        // of address.
        EXPECT_EQ(request->Status(), 200);
    } else {
        ASSERT_TRUE(request->Error());
        EXPECT_NE(request->Error()->find(c.errorHas), std::string::npos) << *request->Error();
        EXPECT_EQ(request->Text(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressTest, ::testing::ValuesIn(kAddresses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebFetchTest, PackageFileOverTheCapIsAnError) {
    // 65537 bytes, one over the cap, which holds for package files as well as for web bodies.
    WriteBytes(files / "data" / "big.bin", std::string(kTestMaxBytes + 1, 'z'));
    std::shared_ptr<WebRequest> request = WebFetch::Get("package:big.bin");
    world->Step(kFrameStep);
    ASSERT_TRUE(request->Error());
    EXPECT_NE(request->Error()->find("limit of 65536 bytes"), std::string::npos);
}

// --- when a result shows ---------------------------------------------------------------

TEST_F(WebFetchTest, FinishedResultShowsOnlyFromTheNextFrame) {
    world->Step(kFrameStep);
    std::shared_ptr<WebRequest> web = WebFetch::Get(Url("/good"));
    std::shared_ptr<WebRequest> file = WebFetch::Get("package:cfg/a.xml");
    // This waits without stepping, so the transfer is over while the frame stands still, and the
    // checks below see a finished but unshown result.
    ASSERT_TRUE(WaitUntilIdle());  // the transfer has ended on its worker
    EXPECT_FALSE(web->IsDone());
    EXPECT_FALSE(file->IsDone());
    // Until it shows, a request reports this error, no text and status 0, even though its transfer
    // has already succeeded.
    EXPECT_EQ(web->Error(), "request not done yet");
    EXPECT_EQ(web->Text(), "");
    EXPECT_EQ(web->Status(), 0);
    world->Step(kFrameStep);
    EXPECT_TRUE(web->IsDone());
    EXPECT_TRUE(file->IsDone());
    EXPECT_EQ(web->Text(), "hello web");
}

TEST_F(WebFetchTest, RequestStartedInAFrameIsNotDoneInThatFrame) {
    RecordingBehaviour* r = RecordingBehaviour::AddTo(*world->CreateObject("O"), "O");
    std::shared_ptr<WebRequest> request;
    // Runs inside a frame step. The first call starts the request and sees it not done, and the
    // second finds it done.
    r->on.update = [&](RecordingBehaviour&) {
        if (!request) {
            request = WebFetch::Get("package:cfg/a.xml");
            CallbackRecorder::Record(request->IsDone() ? "done at once" : "not done at once");
        } else if (request->IsDone()) {
            CallbackRecorder::Record("done at frame " + std::to_string(world->Frame()));
            r->on.update = {};
        }
    };
    // The third step would record the result again if the handler had not been cleared, so the
    // counts of 1 below also cover that.
    Step(*world, 3);
    EXPECT_EQ(CallbackRecorder::Count("not done at once"), 1u);
    EXPECT_EQ(CallbackRecorder::Count("done at frame 2"), 1u);
}

TEST_F(WebFetchTest, SequenceWaitingOnARequestResumesAfterItIsDone) {
    RecordingBehaviour* r = RecordingBehaviour::AddTo(*world->CreateObject("O"), "O");
    std::shared_ptr<WebRequest> request = WebFetch::Get(Url("/slow-ok"));
    // The request is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would live in the lambda object, a temporary that is gone by the time the
    // sequence resumes.
    r->StartSequence([](std::shared_ptr<WebRequest> wanted) -> TimedSequence {
        co_await WaitForRequest(wanted);
        CallbackRecorder::Record("resumed:" + wanted->Text());
    }(request));
    // No step has run yet, so the sequence has already advanced to its co_await within
    // StartSequence.
    EXPECT_EQ(world->Sequences().WaitingOnRequests(), 1u);

    // The sleep in the condition gives the server's 300 ms delay real time to pass between checks.
    ASSERT_TRUE(StepUntil(
        *world,
        [] {
            std::this_thread::sleep_for(1ms);
            return CallbackRecorder::Count("resumed:in time") == 1;
        },
        5000));
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(world->Sequences().WaitingOnRequests(), 0u);
}

// --- the trace ---------------------------------------------------------------------------

TEST_F(WebFetchTest, EveryFinishedRequestIsTracedWhenItShows) {
    Trace::Clear();
    std::shared_ptr<WebRequest> good = WebFetch::Get(Url("/good"));
    std::shared_ptr<WebRequest> missing = WebFetch::Get(Url("/missing"));
    const std::string secretUrl =
        "http://player:hunter2@" + Url("/good").substr(std::string("http://").size());
    std::shared_ptr<WebRequest> secret = WebFetch::Get(secretUrl);
    // All three transfers end before the next step, so a single step shows them together,
    // whichever finished first.
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(TraceOf("web").empty()) << "nothing is traced off the main thread";

    ASSERT_TRUE(StepUntilDone(*good));
    // Read right after the step that showed the result, because the trace entry carries that frame
    // and not the one in which the request began.
    const long frame = world->Frame();
    ASSERT_TRUE(missing->IsDone());
    ASSERT_TRUE(secret->IsDone());
    ASSERT_TRUE(good->IsDone());  // asking again records nothing more

    const std::vector<nlohmann::json> web = TraceOf("web");
    ASSERT_EQ(web.size(), 3u);
    // Entries are expected in the order in which the requests were started.
    EXPECT_EQ(web[0]["url"], Url("/good"));
    EXPECT_EQ(web[0]["status"], 200);
    EXPECT_FALSE(web[0].contains("error"));
    EXPECT_EQ(web[0]["frame"], frame);
    EXPECT_EQ(web[1]["url"], Url("/missing"));
    EXPECT_EQ(web[1]["error"], "HTTP 404");
    EXPECT_EQ(web[2]["url"], "http://***@" + Url("/good").substr(std::string("http://").size()));
    EXPECT_EQ(web[2]["status"], 200);
}

TEST_F(WebFetchTest, AnAddressThatIsNotUtf8IsTracedEscapedAndTheRequestEnds) {
    Trace::Clear();
    Trace::SetFile(files / "trace.jsonl");
    std::shared_ptr<WebRequest> icon = WebFetch::Get(Url("/moreadicons/\xFF\xFE.png"));
    ASSERT_TRUE(StepUntilDone(*icon));
    Trace::CloseFile();
    const std::vector<nlohmann::json> web = TraceOf("web");
    ASSERT_EQ(web.size(), 1u);
    EXPECT_EQ(web[0]["url"], Url("/moreadicons/\\xFF\\xFE.png"));
    EXPECT_NE(ReadBytes(files / "trace.jsonl").find("\\\\xFF\\\\xFE.png"), std::string::npos);
}

// --- requests that outlive their waiter ------------------------------------------------

TEST_F(WebFetchTest, DroppedRequestRunsToItsEndWithoutHarm) {
    RecordingBehaviour* r = RecordingBehaviour::AddTo(*world->CreateObject("O"), "O");
    // Watches the request without keeping it alive. The inner block ends the test's own shared
    // pointers, which leaves the sequence to hold the request.
    std::weak_ptr<WebRequest> watched;
    {
        std::shared_ptr<WebRequest> request = WebFetch::Get(Url("/slow-ok"));
        watched = request;
        r->StartSequence([](std::shared_ptr<WebRequest> wanted) -> TimedSequence {
            co_await WaitForRequest(wanted);
            CallbackRecorder::Record("resumed");
        }(request));
    }
    Step(*world, 2);
    world.reset();  // the sequence dies with its World, its request with it
    EXPECT_TRUE(watched.expired());
    // InFlight counts running transfers, not request objects: the request is gone, but its
    // transfer still waits for the answer delayed by 300 ms.
    EXPECT_EQ(WebFetch::InFlight(), 1u);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(CallbackRecorder::Count("resumed"), 0u);

    // A new World shows that the abandoned transfer leaves later requests working.
    world = std::make_unique<World>();
    std::shared_ptr<WebRequest> next = WebFetch::Get(Url("/good"));
    ASSERT_TRUE(StepUntilDone(*next));
    EXPECT_EQ(next->Text(), "hello web");
}

// --- textures ------------------------------------------------------------------------------

TEST_F(WebFetchTest, DecodesABodyIntoATexture) {
    std::shared_ptr<WebRequest> icon = WebFetch::Get(Url("/icon"));
    std::shared_ptr<WebRequest> text = WebFetch::Get(Url("/good"));
    std::shared_ptr<WebRequest> missing = WebFetch::Get(Url("/missing"));
    ASSERT_TRUE(StepUntilDone(*icon));
    ASSERT_TRUE(StepUntilDone(*text));
    ASSERT_TRUE(StepUntilDone(*missing));

    // A size unlike the 2 by 1 icon, so that the checks can tell an untouched texture from a
    // decoded one.
    Texture texture(512, 512);
    std::string error;
    // Both failures must leave the texture as it was: "hello web" is not an image, and the failed
    // request passes its own HTTP error on.
    EXPECT_FALSE(text->DecodeTexture(texture, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
    EXPECT_FALSE(missing->DecodeTexture(texture, &error));
    EXPECT_NE(error.find("HTTP 404"), std::string::npos) << error;
    EXPECT_EQ(texture.Width(), 512);

    ASSERT_TRUE(icon->DecodeTexture(texture, &error)) << error;
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 1);
    // The right pixel of the only row, so bytes 5 to 8 of the data written by IconPng.
    EXPECT_EQ(texture.Pixel(1, 0), (std::array<std::uint8_t, 4>{5, 6, 7, 8}));
}

// --- limits --------------------------------------------------------------------------------

TEST_F(WebFetchTest, LimitsComeFromSettingsAndBadValuesTakeTheDefault) {
    // Drops the fixture's overrides, so that the built-in defaults show.
    Settings::ResetForTests();
    HttpClient::Limits defaults = WebFetch::CurrentLimits();
    EXPECT_EQ(defaults.connectTimeoutMs, 5000);
    EXPECT_EQ(defaults.timeoutMs, 15000);
    EXPECT_EQ(defaults.lowSpeedSeconds, 5);
    // 4 shifted left by 20 bits is 4194304 bytes, or 4 MiB.
    EXPECT_EQ(defaults.maxBytes, 4u << 20);
    EXPECT_EQ(defaults.maxRedirects, 5);

    // Zero is a bad value for the timeout and gives the default of 15000, but for redirects it is
    // valid and stays 0. The text "big" is no number, so the size falls back to 4 MiB. The valid
    // 250 is taken even though its neighbours are bad.
    Settings::Override(std::string(WebFetch::kTimeoutMs), 0);
    Settings::Override(std::string(WebFetch::kMaxBytes), "big");
    Settings::Override(std::string(WebFetch::kMaxRedirects), 0);
    Settings::Override(std::string(WebFetch::kConnectTimeoutMs), 250);
    HttpClient::Limits set = WebFetch::CurrentLimits();
    EXPECT_EQ(set.timeoutMs, 15000);
    EXPECT_EQ(set.maxBytes, 4u << 20);
    EXPECT_EQ(set.maxRedirects, 0);
    EXPECT_EQ(set.connectTimeoutMs, 250);
}

}  // namespace
}  // namespace engine::test
