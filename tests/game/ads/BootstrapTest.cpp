// The start screen's bootstrap on the real Start scene: the committed local copy and fallback
// copy, the local-copy reading paths (file list, "meta" companions, Android), the halt when
// offline at setConfig, the wait parsing and a next scene that is not in the build.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SceneFileSource.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/services/TextResources.h"
#include "engine/services/Trace.h"
#include "engine/services/XmlDocument.h"
#include "game/GameTypes.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/GameStartScript.h"
#include "game/ads/NativeAdScene.h"
#include "game/ads/OmbrexAds.h"
#include "game/ads/StringCipher.h"
#include "game/ads/UtilsVeySdk.h"
#include "tests/engine/services/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using VeyAdSdk::AdIDs;
using VeyAdSdk::OmbrexAds;

// Two levels above the test data folder lies the project's own data, so tests that use this path
// check the files that are committed. Fixtures made for the tests come straight from
// CANYON_TEST_DATA instead, as in LocalFixture.
const fs::path kProjectData = fs::path(CANYON_TEST_DATA) / ".." / ".." / "data";
// The name of both configuration copies without their ".xml", and the value the start screen is
// expected to store under the preference "BundleIdentifier".
constexpr const char* kIdentifier = "com.canyonstrike.game";

// Compares whole lines, so a longer line that merely contains the text does not count. LogWith is
// the one to use for part of a line.
bool HasLog(const std::string& line) {
    for (const std::string& entry : engine::DebugLog::Entries()) {
        if (entry == line)
            return true;
    }
    return false;
}

// Returns the matches in log order, so that a test can check both how many lines there were and
// what a given one said.
std::vector<std::string> LogWith(const std::string& part) {
    std::vector<std::string> lines;
    for (const std::string& entry : engine::DebugLog::Entries()) {
        if (entry.find(part) != std::string::npos)
            lines.push_back(entry);
    }
    return lines;
}

// A web entry counts when its address begins with "http", which covers https too. Local copies
// read through some other kind of address are left out, and an entry that lacks one of the keys
// falls back to "" and does not match.
bool AnyHttpFetch() {
    for (const nlohmann::json& entry : engine::Trace::Entries()) {
        if (entry.value("kind", "") == "web" && entry.value("url", "").starts_with("http"))
            return true;
    }
    return false;
}

// Gives each test a fresh preference folder and a fresh data folder, but runs the committed
// settings and Start scene. A test first writes its local copy and overrides settings, then calls
// LoadStart and Frames, because the start scripts read those values once the scene runs.
class BootstrapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Settings::ResetForTests();
        // Load returns something that tests false on success. A failure here ends the setup before
        // anything depends on the settings.
        ASSERT_FALSE(engine::Settings::Load(kProjectData / "settings.json"));
        // Types are registered ahead of ResetStatics, which goes through the registry to put their
        // static fields back to the starting values.
        RegisterGameTypes();
        engine::TypeRegistry::ResetStatics();
        engine::DebugLog::Clear();
        engine::Trace::Clear();
        engine::PrefStore::ResetForTests();
        engine::PrefStore::Open(prefs.Path());
        engine::ResetEngineErrorCount();
        // The streaming folder exists but starts empty, so a test that writes no local copy
        // exercises a missing file, not a missing folder.
        fs::create_directories(data.Path() / "streaming");
        engine::Application::SetDataFolder(data.Path());
    }
    void TearDown() override {
        // The world goes first, while the statics, preferences and settings its objects may use
        // are still in place.
        world.reset();
        engine::TypeRegistry::ResetStatics();
        engine::Application::ResetForTests();
        engine::PrefStore::ResetForTests();
        engine::Settings::ResetForTests();
        engine::DebugLog::Clear();
        engine::Trace::Clear();
    }

    // The local copy of the tests' complete fixture, encrypted with the build's passphrase.
    void WriteLocalCopy(const std::string& name, const std::string& plain) {
        engine::test::WriteBytes(data.Path() / "streaming" / name,
                                 StringCipher::Encrypt(plain, AdIDs::Cipher_Passwords));
    }
    static std::string LocalFixture() {
        // Read from the test fixtures and not from the project's configuration, so editing the
        // shipped values cannot change the ad ids and addresses these tests expect.
        return engine::test::ReadBytes(fs::path(CANYON_TEST_DATA) / "config" /
                                       "local_complete.xml");
    }

    // The real start scene with the given build list.
    void LoadStart(std::vector<std::string> buildList) {
        // Assigning the new world destroys any earlier one before the source below is replaced, so
        // no world is left holding a pointer to a deleted source.
        world = std::make_unique<engine::World>();
        // Scenes come from the project folder even though SetDataFolder points the game at the
        // temporary one. Only the streaming files are the test's own.
        source = std::make_unique<engine::SceneFileSource>(kProjectData / "scenes");
        world->SetSceneSource(source.get());
        world->SetBuildList(std::move(buildList));
        // A failed ASSERT leaves just this helper. The test that called it goes on and will report
        // further failures after this one.
        ASSERT_TRUE(world->LoadSceneNow("Start"));
    }
    void Frames(int count) {
        // Fixed steps keep the runs repeatable: Frames(3) advances the world by 0.05 s.
        for (int i = 0; i < count; ++i) world->Step(1.0 / 60);
    }

    engine::test::TempFolder prefs;
    engine::test::TempFolder data;
    // Members are destroyed in reverse order of declaration, so the source has to stand before the
    // world that keeps a raw pointer to it.
    std::unique_ptr<engine::SceneFileSource> source;
    std::unique_ptr<engine::World> world;
};

// Runs without the fixture, so it loads the settings itself and resets them at the end. It guards
// against changing the plain configuration or the passphrase without encrypting the copy again.
TEST(BootstrapData, CommittedLocalCopyDecryptsToThePlainCopyWithTheBuildPassphrase) {
    engine::Settings::ResetForTests();
    ASSERT_FALSE(engine::Settings::Load(kProjectData / "settings.json"));
    const std::string passphrase = engine::Settings::GetString(engine::Settings::kConfigPassphrase);
    ASSERT_EQ(passphrase.size(), 16U);
    const std::string sealed =
        engine::test::ReadBytes(kProjectData / "streaming" / (std::string(kIdentifier) + ".xml"));
    const std::string plain = engine::test::ReadBytes(kProjectData / "config" / "local_config.xml");
    // Without this check, an empty plain file could match an empty result of a failed decryption
    // and the comparison would pass.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(StringCipher::Decrypt(sealed, passphrase), plain)
        << "data/streaming is stale: re-encrypt data/config/local_config.xml with canyon-config";

    // Both copies are complete for their readers.
    std::optional<engine::XmlDocument> local = engine::XmlDocument::Parse(plain);
    ASSERT_TRUE(local);
    std::string address;
    EXPECT_TRUE(OmbrexAds::ReadLocalIDs(local->Root(), address));
    // A loopback address: a run with no configuration server of ours falls back at once and
    // never looks a host up.
    EXPECT_TRUE(address.starts_with("http://127.0.0.1:"));
    const std::string fallback =
        engine::test::ReadBytes(kProjectData / "resources" / (std::string(kIdentifier) + ".xml"));
    std::optional<engine::XmlDocument> remote = engine::XmlDocument::Parse(fallback);
    ASSERT_TRUE(remote);
    // getIDs takes no argument and is given its document through the static xmlObj. The reset
    // before clears what other tests left, and the reset after keeps this document from reaching
    // later ones.
    OmbrexAds::ResetForTests();
    OmbrexAds::xmlObj = remote->Root();
    EXPECT_TRUE(OmbrexAds::getIDs());
    OmbrexAds::ResetForTests();
    engine::Settings::ResetForTests();
}

TEST(BootstrapWait, ReadsAWholeSignedDecimalNumberElseSixSeconds) {
    // A leading sign is part of the number, as the platform reads it; only one.
    const std::pair<const char*, double> cases[] = {
        {"2.5", 2.5}, {"4", 4.0},   {"0", 0.0},   {"abc", 6.0}, {"", 6.0},     {"2.5s", 6.0},
        {" 2", 6.0},  {"nan", 6.0}, {"inf", 6.0}, {"+2", 2.0},  {"+2.5", 2.5}, {"-1", -1.0},
        {"+", 6.0},   {"++2", 6.0}, {"+-2", 6.0}, {"-+2", 6.0}, {"+ 2", 6.0},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_DOUBLE_EQ(NativeAdScene::LoadingWaitSeconds(text), seconds) << '"' << text << '"';
}

TEST_F(BootstrapTest, SdkPreferenceAccessorsCountOnlyOneAsTrue) {
    using VeyAdSdk::UtilsVeySdk;
    // A key that was never written reads as false.
    EXPECT_FALSE(UtilsVeySdk::isRated());
    UtilsVeySdk::setRating();
    EXPECT_TRUE(UtilsVeySdk::isRated());
    EXPECT_EQ(engine::PrefStore::GetInt("VEYAppRatedOrNot"), 1);
    // Any stored number other than 1 reads as false, so 2 does not count as set.
    engine::PrefStore::SetInt("flag", 2);
    EXPECT_FALSE(UtilsVeySdk::getBooleanValue("flag"));
    UtilsVeySdk::setBooleanValue("flag", false);
    EXPECT_EQ(UtilsVeySdk::getIntValue("flag"), 0);
    EXPECT_EQ(UtilsVeySdk::getAdID("unset"), "");
    // Stored as an ad id and read back as a plain string: both accessors use the same preference
    // under the same key.
    UtilsVeySdk::setAdID("banner", "unit-1");
    EXPECT_EQ(UtilsVeySdk::getStringValue("banner"), "unit-1");
}

TEST_F(BootstrapTest, OfflineAtSetConfigHaltsWithoutDownloadOrCallback) {
    WriteLocalCopy(std::string(kIdentifier) + ".xml", LocalFixture());
    // A file companion whose name holds "meta" is skipped, though it would not decrypt.
    engine::test::WriteBytes(data.Path() / "streaming" / (std::string(kIdentifier) + ".xml.meta"),
                             "not a configuration");
    // Overridden before the scene loads, so the first frame already sees the network as offline.
    engine::Settings::Override("network", "offline");
    LoadStart({"Start"});
    Frames(3);

    EXPECT_EQ(engine::PrefStore::GetString("BundleIdentifier"), kIdentifier);
    // The local copy was read (the halt comes from setConfig, at the end of the local reader).
    EXPECT_EQ(GameStartScript::xmlURL, "http://127.0.0.1:8765/remote_config.xml");
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "banner-local-0001");
    EXPECT_TRUE(HasLog("VEY SDK::Internet not Available. Dont Expect any ads."));
    EXPECT_TRUE(OmbrexAds::HaltEverything);
    // The local copy did supply an http address for the remote configuration, so the absence of a
    // fetch comes from the halt and not from a missing address.
    EXPECT_FALSE(AnyHttpFetch());
    EXPECT_FALSE(OmbrexAds::ombrexAdsSdk_initialized);
    EXPECT_TRUE(LogWith("does not decrypt").empty());
    EXPECT_TRUE(LogWith("not parsed").empty());
    // Two files lie in the folder but one "full name" line is expected, which shows the companion
    // was passed over before it was opened.
    EXPECT_EQ(LogWith("full name").size(), 1U);
}

TEST_F(BootstrapTest, AMissingNextSceneIsAnEngineErrorAndTheScreenStays) {
    WriteLocalCopy(std::string(kIdentifier) + ".xml", LocalFixture());
    engine::Settings::Override("network", "offline");
    // The build list holds nothing but Start, so whichever scene the screen asks for next cannot
    // be found.
    LoadStart({"Start"});
    Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), "Start");
    // SetUp set the count to zero, so anything above it was raised during this test.
    EXPECT_GT(engine::EngineErrorCount(), 0U);
}

TEST_F(BootstrapTest, AWrongPassphraseIsLoggedAndNothingIsDownloaded) {
    // Encrypts directly and not through WriteLocalCopy, which would use the passphrase the game
    // expects.
    engine::test::WriteBytes(data.Path() / "streaming" / (std::string(kIdentifier) + ".xml"),
                             StringCipher::Encrypt(LocalFixture(), "another passphrase"));
    LoadStart({"Start"});
    Frames(3);
    const std::vector<std::string> lines = LogWith("does not decrypt");
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("streaming"), std::string::npos) << lines[0];
    // The log line may say which file failed but must not reveal the passphrase it was tried with.
    EXPECT_EQ(lines[0].find(AdIDs::Cipher_Passwords), std::string::npos) << "passphrase logged";
    // The failed decryption is followed by one parsing failure, and no ad id is taken from the
    // file.
    EXPECT_EQ(LogWith("Local configuration not parsed: ").size(), 1U);
    EXPECT_FALSE(AnyHttpFetch());
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
}

// The Android path reads one known file name instead of listing the folder. With the folder empty
// it logs a single error and never reaches the branch that would parse the text.
TEST_F(BootstrapTest, OnAndroidAMissingLocalCopyIsAFileError) {
    engine::Settings::Override("platform", "Android");
    LoadStart({"Start"});
    Frames(3);
    const std::vector<std::string> lines = LogWith("file error.");
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_FALSE(HasLog("inside else statement"));
    EXPECT_FALSE(AnyHttpFetch());
}

TEST_F(BootstrapTest, OnAndroidTheLocalCopyIsFetchedDecryptedAndParsed) {
    WriteLocalCopy(std::string(kIdentifier) + ".xml", LocalFixture());
    engine::Settings::Override("platform", "Android");
    // Being offline does not stop the local copy from being read, since the ad id below still
    // arrives. It keeps the later download out of the test.
    engine::Settings::Override("network", "offline");
    LoadStart({"Start"});
    Frames(3);
    EXPECT_TRUE(HasLog("inside else statement"));
    EXPECT_TRUE(HasLog("before parsing"));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "banner-local-0001");
    EXPECT_TRUE(engine::Application::KeepScreenAwake());
}

TEST_F(BootstrapTest, ReEnteringAfterAHandOverWritesThePrefsButReadsNothing) {
    WriteLocalCopy(std::string(kIdentifier) + ".xml", LocalFixture());
    // Set before the scene loads, as if an earlier visit to the start screen had already handed
    // over to the SDK.
    OmbrexAds::ombrexAdsSdk_initialized = true;
    LoadStart({"Start"});
    Frames(3);
    EXPECT_EQ(engine::PrefStore::GetString("BundleIdentifier"), kIdentifier);
    EXPECT_EQ(engine::PrefStore::GetString("PrivacyPolicy"),
              engine::Settings::GetString("privacy_policy_url"));
    // A valid local copy is there to be found, so the missing line and the empty ad id show that
    // the reader was skipped.
    EXPECT_TRUE(LogWith("full name").empty());
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
}

}  // namespace
