/*
 * Checks the static entry points through which a game configures and feeds the ad SDK. The usual
 * path is setConfig, which records the build and hands a download request to packageWriter,
 * followed by init, which takes the downloaded text or falls back to a compiled-in copy and fills
 * the identifier tables. A recording function replaces the real writer, so no download happens.
 * Since the facade keeps its state in statics, tests that run several cases reset them before each
 * round. Further tests cover identifier decoding, package slots, placements, rewards, logging and
 * the registration of the statics.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdPlacements.h"
#include "game/state/PrefKeys.h"
#include "tests/game/ads/OmbrexAdsFixture.h"

namespace ombrex_test {
namespace {

using VeyAdSdk::NetworkHandler;
using VeyAdSdk::UtilsVeySdk;

// The downloader is only ever passed through to the writer: an address is all a test needs.
char handlerStorage;
NetworkHandler* const kHandler = reinterpret_cast<NetworkHandler*>(&handlerStorage);

// Kept at namespace scope because packageWriter is set to a plain function, which cannot capture a
// test's own variables.
std::vector<std::pair<NetworkHandler*, std::string>> packageWrites;

// Stores only the handler's address and a copy of the text; the handler must not be read, since
// kHandler does not point at a real object.
void RecordPackageWrite(NetworkHandler& handler, const std::string& value) {
    packageWrites.emplace_back(&handler, value);
}

class OmbrexAdsFacadeTest : public OmbrexAdsFixture {
  protected:
    void SetUp() override {
        // The base fixture prepares its state first; the recorder goes in afterwards so that it is
        // the writer the test body meets.
        OmbrexAdsFixture::SetUp();
        packageWrites.clear();
        OmbrexAds::packageWriter = &RecordPackageWrite;
    }

    // Loaded while the fixture is constructed, so it is there before SetUp runs, and const so that
    // cases edit copies of it.
    const std::string remote = ConfigFile("remote_complete.xml");
};

// Either kind of connection has to behave the same: the SDK is not halted, one write reaches the
// handler and nothing is logged.
TEST_F(OmbrexAdsFacadeTest, SetConfigOnlineRecordsTheBuildAndStartsOneDownload) {
    for (const std::string network : {"wifi", "carrier"}) {
        SCOPED_TRACE(network);
        // The recorder is installed once in SetUp, so this test also relies on packageWriter
        // surviving the reset; the list of writes is not a registered static and is cleared by
        // hand.
        engine::TypeRegistry::ResetStatics();
        packageWrites.clear();
        engine::Settings::Override("network", network);

        OmbrexAds::setConfig(false, "com.canyonstrike.testgame", "canyon freight hauler", "1", kHandler,
                             OmbrexAds::ScreenOrientation_Portrait);

        EXPECT_FALSE(OmbrexAds::HaltEverything);
        EXPECT_FALSE(UtilsVeySdk::isDebugOn);
        // Portrait is 2 and the value after a reset is 1, so this can only pass if setConfig
        // stored its argument.
        EXPECT_EQ(OmbrexAds::Current_ScreenOrientation, 2);
        EXPECT_EQ(OmbrexAds::packageName, "com.canyonstrike.testgame");
        // Asserted rather than expected, because the next line indexes the first element.
        ASSERT_EQ(packageWrites.size(), 1u);
        EXPECT_EQ(packageWrites[0].first, kHandler);
        EXPECT_EQ(AdIDs::AppName, "canyon freight hauler");
        EXPECT_EQ(AdIDs::AppBundleID, "1");
        EXPECT_TRUE(engine::DebugLog::Entries().empty());
    }
}

TEST_F(OmbrexAdsFacadeTest, SetConfigOfflineHaltsTheSdkWhateverTheDebugSwitch) {
    // Set once before the loop: resetting the statics leaves the settings alone, so both rounds
    // run offline.
    engine::Settings::Override("network", "offline");
    for (bool debugMode : {false, true}) {
        SCOPED_TRACE(debugMode);
        engine::TypeRegistry::ResetStatics();
        engine::DebugLog::Clear();

        OmbrexAds::setConfig(debugMode, "com.canyonstrike.testgame", "canyon freight hauler", "1",
                             kHandler, OmbrexAds::ScreenOrientation_Landscape);

        EXPECT_TRUE(OmbrexAds::HaltEverything);
        EXPECT_EQ(UtilsVeySdk::isDebugOn, debugMode);
        // The message has to appear with the debug switch off as well, unlike text written through
        // UtilsVeySdk::Log.
        EXPECT_EQ(
            engine::DebugLog::Entries(),
            std::vector<std::string>{"VEY SDK::Internet not Available. Dont Expect any ads."});
        // Offline, setConfig stops before it records the build: no write is made, and the package
        // and application names stay empty.
        EXPECT_TRUE(packageWrites.empty());
        EXPECT_EQ(OmbrexAds::packageName, "");
        EXPECT_EQ(AdIDs::AppName, "");

        // Halted: no configuration text is taken, by any path.
        OmbrexAds::init(remote);
        // While halted, init and setDataObj both report success so that callers carry on, yet
        // isDataRead stays false and no identifier is filled in.
        EXPECT_TRUE(OmbrexAds::ombrexAdsSdk_initialized);
        EXPECT_TRUE(OmbrexAds::setDataObj(remote));
        EXPECT_FALSE(OmbrexAds::isDataRead);
        EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
    }
}

// With no writer installed, the call is reported as one engine error, and the application name is
// still recorded.
TEST_F(OmbrexAdsFacadeTest, SetConfigWithoutAnInstalledDownloaderIsAnEngineError) {
    OmbrexAds::packageWriter = nullptr;
    OmbrexAds::setConfig(false, "com.canyonstrike.testgame", "canyon freight hauler", "1", kHandler,
                         OmbrexAds::ScreenOrientation_Landscape);
    EXPECT_EQ(engine::EngineErrorCount(), 1u);
    EXPECT_EQ(AdIDs::AppName, "canyon freight hauler");
}

// A package the build compiles no fallback copy for, so each case decides what exists.
TEST_F(OmbrexAdsFacadeTest, InitHandsOverTheDownloadOrTheFallbackCopy) {
    const std::string lacksUrl = EditAttribute(remote, "xmlURL", std::nullopt);
    // An absent data value stands for a failed download, whereas an empty string is a download
    // that succeeded with no content; only the former leads to the fallback copy.
    struct Case {
        std::string label;
        std::optional<std::string> data;      // the download result
        std::optional<std::string> fallback;  // the compiled-in copy
        bool initialised;
        bool dataRead;
        std::string bannerId;  // AdIDs::_bannerAdUnitId afterwards
        std::string startAppPreference;
    };
    // With downloaded data, initialised follows the outcome of parsing; on the fallback path it is
    // true whatever happens. Parsing fills the tables as it goes: the text lacking xmlURL still
    // yields "banner-remote" but ends before the start-app preference is stored, so that stays
    // "absent".
    const std::vector<Case> cases = {
        {"download", remote, std::nullopt, true, true, "banner-remote", "startapp-remote"},
        {"download lacking a required attribute", lacksUrl, remote, false, true, "banner-remote",
         "absent"},
        {"empty download counts as data", std::string(), remote, false, true, "", "absent"},
        {"failed download, fallback copy", std::nullopt, remote, true, true, "banner-remote",
         "startapp-remote"},
        {"failed download, fallback copy lacking an attribute", std::nullopt, lacksUrl, true, true,
         "banner-remote", "absent"},
        {"failed download, fallback copy empty", std::nullopt, std::string(), true, true, "",
         "absent"},
        {"failed download, no fallback copy", std::nullopt, std::nullopt, true, true, "", "absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Resets statics, text resources, preferences and log in every round. The second case
        // expects "absent" right after the first stored "startapp-remote", so nothing may carry
        // over.
        engine::TypeRegistry::ResetStatics();
        engine::TextResources::ResetForTests();
        engine::PrefStore::ResetForTests();
        engine::PrefStore::Open(prefsFolder.Path());
        engine::DebugLog::Clear();
        OmbrexAds::setConfig(false, "com.canyonstrike.testgame", "canyon freight hauler", "1", kHandler,
                             OmbrexAds::ScreenOrientation_Landscape);
        // The fallback is registered under the bare package name, without the ".xml" that the log
        // message shows, and must be in place before init looks for it.
        if (c.fallback)
            engine::TextResources::Add("com.canyonstrike.testgame", *c.fallback);

        OmbrexAds::init(c.data);

        EXPECT_EQ(OmbrexAds::ombrexAdsSdk_initialized, c.initialised);
        EXPECT_EQ(OmbrexAds::isDataRead, c.dataRead);
        EXPECT_EQ(AdIDs::_bannerAdUnitId, c.bannerId);
        EXPECT_EQ(PrefText(PrefKeys::kStartAppID), c.startAppPreference);
        const std::vector<std::string> notFound = LogLinesWith("File not found");
        // The message belongs to the fallback path alone, and an empty fallback copy counts as not
        // found. An empty download does not trigger it, because it is data.
        if (!c.data && (!c.fallback || c.fallback->empty())) {
            EXPECT_EQ(notFound, std::vector<std::string>{
                                    "VEY SDK::File not found: the fallback configuration "
                                    "\"com.canyonstrike.testgame.xml\" is not among the build's "
                                    "text resources"});
        } else {
            EXPECT_TRUE(notFound.empty());
        }
    }
}

// Once isDataRead is set, both ways into the parser are closed, so later text cannot change
// identifiers already in use.
TEST_F(OmbrexAdsFacadeTest, OnlyTheFirstTextIsEverParsed) {
    OmbrexAds::setConfig(true, "com.canyonstrike.testgame", "canyon freight hauler", "1", kHandler,
                         OmbrexAds::ScreenOrientation_Landscape);
    OmbrexAds::init(remote);
    ASSERT_TRUE(OmbrexAds::ombrexAdsSdk_initialized);

    // A second result: logged, refused, and the hand-over still counts as done.
    OmbrexAds::ombrexAdsSdk_initialized = false;
    engine::DebugLog::Clear();
    // The edited identifier makes a second parse visible: if it ran, the banner would read
    // "banner-second-download" instead of "banner-remote".
    OmbrexAds::init(EditAttribute(remote, "_bannerAdUnitId", "banner-second-download"));
    EXPECT_EQ(engine::DebugLog::Entries(),
              (std::vector<std::string>{"Setting Data for Parsing.", "Data Already Set..."}));
    EXPECT_TRUE(OmbrexAds::ombrexAdsSdk_initialized);
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "banner-remote");

    // The fallback path is closed too.
    engine::TextResources::Add("com.canyonstrike.testgame",
                               EditAttribute(remote, "_bannerAdUnitId", "banner-fallback"));
    engine::DebugLog::Clear();
    // Calling init without an argument takes the failed-download path. It stops at its own check,
    // whose message lacks the trailing dots of the one above, so the log shows which path refused.
    OmbrexAds::init();
    EXPECT_EQ(engine::DebugLog::Entries(), std::vector<std::string>{"Data Already Set"});
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "banner-remote");
}

TEST_F(OmbrexAdsFacadeTest, FallbackPathLogsItsStepsOnlyWithTheDebugSwitch) {
    for (bool debugMode : {false, true}) {
        SCOPED_TRACE(debugMode);
        // Clears isDataRead from the round before; otherwise the second init would stop at its
        // check and not look for the fallback.
        engine::TypeRegistry::ResetStatics();
        engine::DebugLog::Clear();
        OmbrexAds::setConfig(debugMode, "com.canyonstrike.testgame", "canyon freight hauler", "1",
                             kHandler, OmbrexAds::ScreenOrientation_Landscape);
        OmbrexAds::init();
        std::vector<std::string> expected;
        if (debugMode) {
            expected = {"Error reading file from network: REading Locally",
                        "com.canyonstrike.testgame.xml not found or not readable"};
        }
        // Expected last in both rounds, as this line does not depend on the debug switch.
        expected.push_back(
            "VEY SDK::File not found: the fallback configuration "
            "\"com.canyonstrike.testgame.xml\" is not among the build's text resources");
        EXPECT_EQ(engine::DebugLog::Entries(), expected);
    }
}

TEST_F(OmbrexAdsFacadeTest, TempParsingBypassesTheFlags) {
    // With this flag set, init would refuse the text; temp_parsingxml must parse it all the same
    // and keep it in dataObj.
    OmbrexAds::isDataRead = true;
    EXPECT_TRUE(OmbrexAds::temp_parsingxml(remote));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "banner-remote");
    EXPECT_EQ(OmbrexAds::dataObj, remote);
}

// In these cases the first character stays and the characters after it swap in pairs: "abcdefg"
// becomes a, cb, ed, gf. A character left without a partner stays, as the f of "abcdef" does.
// Texts under five characters give an empty result.
TEST_F(OmbrexAdsFacadeTest, DecryptIdSwapsTheMiddlePairsAndRefusesShortTexts) {
    UtilsVeySdk::isDebugOn = true;
    struct Case {
        std::string scrambled;
        std::string plain;
    };
    const std::vector<Case> cases = {
        {"abcde", "acbed"}, {"abcdef", "acbedf"}, {"abcdefg", "acbedgf"}, {"abcd", ""}, {"a", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrambled);
        engine::DebugLog::Clear();
        EXPECT_EQ(OmbrexAds::decryptID(c.scrambled), c.plain);
        if (c.plain.empty()) {
            EXPECT_EQ(
                engine::DebugLog::Entries(),
                std::vector<std::string>{"Unable to Decrypt ID. Please verify the Encrypted IDs."});
        } else {
            EXPECT_TRUE(engine::DebugLog::Entries().empty());
            // Swapping the same pairs twice restores the text, so one function both scrambles and
            // unscrambles.
            EXPECT_EQ(OmbrexAds::decryptID(c.plain), c.scrambled);
        }
    }
    // With the debug switch off, a short text is still refused with an empty result, but nothing
    // is logged.
    UtilsVeySdk::isDebugOn = false;
    engine::DebugLog::Clear();
    EXPECT_EQ(OmbrexAds::decryptID("abc"), "");
    EXPECT_TRUE(engine::DebugLog::Entries().empty());
}

TEST_F(OmbrexAdsFacadeTest, PackageSlotsAreEmptyUntilTheRemoteCopyIsRead) {
    // Pairs each getter with the name expected in its slot, so two getters reading each other's
    // slot would fail.
    const std::vector<std::pair<std::string (*)(), std::string>> slots = {
        {&OmbrexAds::getaddsurlpackage, "alpha"},
        {&OmbrexAds::getaddsurlpackage2, "beta"},
        {&OmbrexAds::getaddsurlpackage3, "gamma"},
        {&OmbrexAds::getaddsurlpackage4, "delta"},
        {&OmbrexAds::getaddsurlpackage5, "epsilon"}};
    for (const auto& [getter, name] : slots) EXPECT_EQ(getter(), "") << name;
    ASSERT_TRUE(OmbrexAds::setDataObj(remote));
    for (const auto& [getter, name] : slots) {
        EXPECT_EQ(getter(), "http://icons.example.net/moreadicons/com.maker." + name + ".png");
    }
    // A scenario may resize the list; the getters stay in bounds.
    OmbrexAds::arrpackages.resize(2);
    // The list now has two entries, so the fifth slot no longer exists and the getter must answer
    // with an empty string rather than read past the end.
    EXPECT_EQ(OmbrexAds::getaddsurlpackage5(), "");
}

// Placements copy the identifiers when EnsureInitialised first runs and ignore later changes to
// the tables. Whether they end up with local or remote values therefore depends on whether that
// first use comes before or after the remote copy is read.
TEST_F(OmbrexAdsFacadeTest, PlacementsKeepTheIdentifiersOfTheirFirstUse) {
    // Holds pointers rather than values, so each comparison reads what the statics contain at that
    // moment.
    const std::vector<std::pair<const std::string*, const std::string*>> pairs = {
        {&AdPlacements::_bannerAdUnitId, &AdIDs::_bannerAdUnitId},
        {&AdPlacements::_BigBannerAdUnitId, &AdIDs::_BigBannerAdUnitId},
        {&AdPlacements::_interstitialOnSelectionId, &AdIDs::_interstitialOnSelectionId},
        {&AdPlacements::_interstitialOnGpEndId, &AdIDs::_interstitialOnGpEndId},
        {&AdPlacements::_VideoOnRewardId, &AdIDs::_VideoOnRewardId},
        {&AdPlacements::_UnityAdID, &AdIDs::UnityAdID},
    };
    const std::string local = ConfigFile("local_complete.xml");
    for (bool usedInBetween : {true, false}) {
        SCOPED_TRACE(usedInBetween ? "placements used after the local copy" : "first use later");
        // Also has to forget the placements' first use; otherwise the second round would keep the
        // local values of the first and fail.
        engine::TypeRegistry::ResetStatics();
        std::optional<engine::XmlDocument> document = engine::XmlDocument::Parse(local);
        ASSERT_TRUE(document);
        std::string url;
        ASSERT_TRUE(OmbrexAds::ReadLocalIDs(document->Root(), url));
        // Copied now, because reading the remote copy overwrites the tables.
        std::vector<std::string> localValues;
        for (const auto& [placement, table] : pairs) localValues.push_back(*table);
        if (usedInBetween)
            AdPlacements::EnsureInitialised();

        ASSERT_TRUE(OmbrexAds::setDataObj(remote));
        AdPlacements::EnsureInitialised();

        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // Guards the check below: if the local and remote values were equal, it would pass
            // whichever copy the placement had taken.
            EXPECT_NE(*pairs[i].second, localValues[i]) << "the remote copy must differ";
            // Used in between, a placement keeps the local value; first used afterwards, it has
            // the remote one. The second EnsureInitialised call must change nothing in the first
            // round.
            EXPECT_EQ(*pairs[i].first, usedInBetween ? localValues[i] : *pairs[i].second);
        }
    }
}

TEST_F(OmbrexAdsFacadeTest, RewardGoesToTheCallbackWhenThereIsOne) {
    struct Counter : VeyAdSdk::IuserInIcentivizedCallback {
        int calls = 0;
        void incentivizeUsers() override { ++calls; }
    } counter;
    UtilsVeySdk::isDebugOn = true;

    // No callback is set yet, so this call only logs; the same call after the assignment reaches
    // the counter, which makes the expected total one and not two.
    OmbrexAds::VideoAdRewardedEvent(10);
    OmbrexAds::callbackObj = &counter;
    OmbrexAds::VideoAdRewardedEvent(10);

    EXPECT_EQ(counter.calls, 1);
    // The debug switch is on because these lines are compared in full, in the order of the two
    // calls.
    EXPECT_EQ(engine::DebugLog::Entries(),
              (std::vector<std::string>{"CallbackObj is Null..User will not be rewarded.",
                                        "The Video was successfully shown. User shall be "
                                        "rewarded."}));
}

TEST_F(OmbrexAdsFacadeTest, SdkLogWritesOnlyWithTheDebugSwitch) {
    UtilsVeySdk::Log("silent");
    UtilsVeySdk::isDebugOn = true;
    UtilsVeySdk::Log("heard");
    EXPECT_EQ(engine::DebugLog::Entries(), std::vector<std::string>{"heard"});
}

// Looks statics up by their qualified text name and checks their kind, so renaming a field or
// changing its type shows up here.
TEST_F(OmbrexAdsFacadeTest, StaticsAreRegisteredAndTheResetRestoresThem) {
    const std::vector<std::pair<std::string, engine::FieldKind>> statics = {
        {"VEY_SDK_Version", engine::FieldKind::Text},
        {"dataObj", engine::FieldKind::Text},
        {"isDataRead", engine::FieldKind::Bool},
        {"packageName", engine::FieldKind::Text},
        {"mAdData", engine::FieldKind::List},
        {"PackageA", engine::FieldKind::Text},
        {"PackageE", engine::FieldKind::Text},
        {"xmlURL", engine::FieldKind::Text},
        {"arrpackages", engine::FieldKind::List},
        {"BannerTopLeftPosition", engine::FieldKind::Int},
        {"BannerBottomRightPosition", engine::FieldKind::Int},
        {"bannerInitialized", engine::FieldKind::Bool},
        {"HaltEverything", engine::FieldKind::Bool},
        {"isBackFilledEnabled", engine::FieldKind::Bool},
        {"CrossPromoPackages", engine::FieldKind::Text},
        {"ScreenOrientation_Landscape", engine::FieldKind::Int},
        {"ScreenOrientation_Portrait", engine::FieldKind::Int},
        {"Current_ScreenOrientation", engine::FieldKind::Int},
        {"ombrexAdsSdk_initialized", engine::FieldKind::Bool},
        {"mLoadBannersbyDefault", engine::FieldKind::Bool},
        {"callInterAfterDataRead", engine::FieldKind::Bool},
        {"areAnalyticsInitialized", engine::FieldKind::Bool},
        {"mFirstAdPlace", engine::FieldKind::Text},
        {"mFirstInterAdPlace", engine::FieldKind::Text},
    };
    for (const auto& [name, kind] : statics) {
        // The registered name is the class with its namespace, a dot and the field, for example
        // "VeyAdSdk::OmbrexAds.dataObj".
        const engine::StaticInfo* info =
            engine::TypeRegistry::FindStatic("VeyAdSdk::OmbrexAds." + name);
        // Asserted because the next line dereferences the result, which is null for an unknown
        // name.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->type->kind, kind) << name;
    }
    const engine::StaticInfo* debug =
        engine::TypeRegistry::FindStatic("VeyAdSdk::UtilsVeySdk.isDebugOn");
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->type->kind, engine::FieldKind::Bool);

    // Moves many statics away from their defaults first, since a reset that did nothing would pass
    // on untouched values. Portrait is chosen because landscape would match the default of 1
    // checked below.
    OmbrexAds::setConfig(true, "com.canyonstrike.testgame", "canyon freight hauler", "1", kHandler,
                         OmbrexAds::ScreenOrientation_Portrait);
    OmbrexAds::init(remote);
    OmbrexAds::VEY_SDK_Version = "changed";
    engine::TypeRegistry::ResetStatics();

    EXPECT_EQ(OmbrexAds::VEY_SDK_Version, "Version 3.4 Updated on 30/9/2015");
    EXPECT_FALSE(OmbrexAds::isDataRead);
    EXPECT_FALSE(OmbrexAds::ombrexAdsSdk_initialized);
    // The default is true here, so the reset has to restore initial values rather than just clear
    // fields.
    EXPECT_TRUE(OmbrexAds::isBackFilledEnabled);
    EXPECT_EQ(OmbrexAds::Current_ScreenOrientation, 1);
    EXPECT_EQ(OmbrexAds::packageName, "");
    EXPECT_EQ(OmbrexAds::dataObj, "");
    EXPECT_EQ(OmbrexAds::CrossPromoPackages, "");
    // The default is five empty entries, not an empty list, which keeps the five package slots
    // present.
    EXPECT_EQ(OmbrexAds::arrpackages, std::vector<std::string>(5));
    // The parsed document is not in the list of names above, yet it has to be dropped along with
    // the text it came from.
    EXPECT_FALSE(OmbrexAds::xmlObj.has_value());
    EXPECT_FALSE(UtilsVeySdk::isDebugOn);
    EXPECT_EQ(OmbrexAds::BannerBottomLeftPosition, 3);
}

}  // namespace
}  // namespace ombrex_test
