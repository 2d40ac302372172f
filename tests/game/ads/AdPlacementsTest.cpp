/*
 * Checks the wrapper that game code calls for its ads, from two sides. With a recording SDK
 * installed, the tests compare the exact SDK calls and trace entries each operation makes, the
 * once-per-process banner flags, the copying of identifiers at first use and the order in which an
 * interstitial's location is looked up. With the simulated SDK, they step a world through time and
 * look at banners and interstitials as a scene would meet them. Both fixtures reset the statics
 * before filling AdIDs, because the reset empties those fields and makes the next operation copy
 * them again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "game/GameTypes.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdPlacements.h"
#include "kit/ads/SimulatedAdSdk.h"
#include "tests/support/FrameStepper.h"
#include "tests/support/TraceDetails.h"

namespace {

using nlohmann::json;
using Position = AdMediationSdk::AdPosition;
using VeyAdSdk::AdIDs;

// Writes every call it gets, with all its arguments, to a list the test reads.
class RecordingSdk : public AdMediationSdk {
  public:
    // The list belongs to the fixture and is only referred to here, so it must outlive the calls
    // made through this SDK.
    explicit RecordingSdk(std::vector<std::string>& calls) : calls(calls) {}

    void RequestBanner(const std::string& unit, AdPosition position, MaxAdSize size,
                       const std::string& keywords, const std::string& userData) override {
        // Position and size are written as names, so an expected line reads "top_left" and
        // "320x50" and not as enum numbers.
        Add("RequestBanner", {unit, PositionName(position), SizeName(size), keywords, userData});
    }
    void ShowBanner(const std::string& unit) override { Add("ShowBanner", {unit}); }
    void HideBanner(const std::string& unit) override { Add("HideBanner", {unit}); }
    void DestroyBanner(const std::string& unit) override { Add("DestroyBanner", {unit}); }
    void RequestInterstitial(const std::string& unit, const std::string& keywords,
                             const std::string& userData) override {
        Add("RequestInterstitial", {unit, keywords, userData});
    }
    void ShowInterstitial(const std::string& unit) override { Add("ShowInterstitial", {unit}); }
    void RequestRewardedVideo(const std::string& unit, const std::vector<std::string>& settings,
                              const std::string& keywords, const std::string& userData,
                              double latitude, double longitude,
                              const std::string& customerId) override {
        // The settings are recorded by their number alone, and the coordinates are cut to whole
        // numbers, so 99999.0 reads "99999" without a tail of zeros.
        Add("RequestRewardedVideo", {unit, std::to_string(settings.size()), keywords, userData,
                                     std::to_string(static_cast<int>(latitude)),
                                     std::to_string(static_cast<int>(longitude)), customerId});
    }
    void ShowRewardedVideo(const std::string& unit, const std::string& customData) override {
        Add("ShowRewardedVideo", {unit, customData});
    }
    // Stays false even after InitializeSdk, so an answer never depends on the calls made before.
    bool IsSdkInitialized() const override { return false; }
    void InitializeSdk(const SdkConfiguration& configuration) override {
        Add("InitializeSdk", {configuration.adUnitId});
    }
    void LoadPluginsForAdUnits(const std::vector<std::string>&, const std::vector<std::string>&,
                               const std::vector<std::string>&) override {
        // The three lists are dropped; only the fact of the call is recorded.
        Add("LoadPluginsForAdUnits", {});
    }
    // The listener is neither kept nor called, so nothing tested with this SDK can wait for
    // initialisation to finish.
    void AddInitializedListener(InitializedListener) override {}
    void ReportApplicationOpen(const std::string& storeId) override {
        Add("ReportApplicationOpen", {storeId});
    }
    // Time does nothing here: each call is recorded at once and no ad ever loads.
    void Tick(double) override {}

  private:
    // The comma goes before every argument but the first, so empty arguments stay visible: an
    // interstitial request with no keywords and no user data reads
    // "RequestInterstitial(inter-end,,)".
    void Add(const std::string& call, const std::vector<std::string>& args) {
        std::string text = call + "(";
        for (size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + args[i];
        calls.push_back(text + ")");
    }
    std::vector<std::string>& calls;
};

// Every AdIDs source field with a value of its own, so a wrong copy shows.
void ConfigureAdIDs() {
    AdIDs::_bannerAdUnitId = "banner-1";
    // Its copy is called _bannerAdUnitId2, with the digit at the end, so the pair can't be matched
    // by name alone.
    AdIDs::_bannerAdUnit2Id = "banner-2";
    AdIDs::_BigBannerAdUnitId = "big-1";
    AdIDs::_interstitialOnSelectionId = "inter-sel";
    AdIDs::_interstitialOnGpEndId = "inter-end";
    AdIDs::_interstitialOnExit = "inter-exit";
    AdIDs::_AdcolonyAppID_Android = "colony-app";
    AdIDs::_AdcolonyBannerID = "colony-banner";
    AdIDs::_AdcolonyInterstitialID = "colony-inter";
    AdIDs::_AdcolonyRewardedVideoID = "colony-video";
    AdIDs::_LevelSelectionId = "level-sel";
    AdIDs::_ModeSelectionId = "mode-sel";
    AdIDs::_SingleVSMultiplayerId = "svm";
    AdIDs::_SnapAndroidAppID = "snap";
    AdIDs::_VideoOnRewardId = "video-1";
    AdIDs::_NativeAdID = "native";
    // The source has no leading underscore, while its copy _UnityAdID has one.
    AdIDs::UnityAdID = "unity";
}

// The trace entries of `kind` without their stamp.
std::vector<json> TraceOf(std::string_view kind) {
    return engine::test::TraceDetails(kind);
}

class AdPlacementsTest : public ::testing::Test {
  protected:
    // Registration comes first because Fresh resets the registered statics.
    void SetUp() override {
        RegisterGameTypes();
        Fresh();
    }
    // Clears the identifiers, banner flags and copied values, so tests in other suites of the same
    // run don't meet them.
    void TearDown() override { engine::TypeRegistry::ResetStatics(); }

    // A new process as far as the advertising layer goes, talking to a recording SDK.
    void Fresh() {
        // The reset has to come before ConfigureAdIDs, or it would wipe the values just set. It
        // also clears the banner flags and the mark that the identifiers were copied.
        engine::TypeRegistry::ResetStatics();
        engine::DebugLog::Clear();
        engine::Trace::Clear();
        // Each recorder writes to this same list, so lines from before the restart have to go.
        calls.clear();
        ConfigureAdIDs();
        AdMediationSdk::Install(std::make_unique<RecordingSdk>(calls));
    }

    std::vector<std::string> calls;
};

// Every row runs alone in a fresh process state and must match on both sides: the SDK calls in
// their order, and a single "ad" trace entry.
TEST_F(AdPlacementsTest, EachOperationMakesItsSdkCallsAndOneAdEntry) {
    struct Case {
        // `run` delays the operation until Fresh has prepared the state. An empty `sdk` means that
        // the operation is traced but reaches no SDK call.
        const char* name;
        std::function<void()> run;
        json ad;
        std::vector<std::string> sdk;
    };
    // Operations without an argument take their unit from the copied identifiers, hence "banner-1"
    // and "big-1". The two rewarded-video calls differ on an empty identifier: ShowRewardedVideo
    // passes it on, showRewardVideo stops after tracing. showAd makes two SDK calls but one trace
    // entry, because its reload isn't traced as a loadAd. A rewarded request sends 99999 for both
    // coordinates and no settings.
    const Case cases[] = {
        {"initBanner",
         [] { AdPlacements::initBanner("banner-1", Position::TopLeft); },
         {{"call", "initBanner"},
          {"unit", "banner-1"},
          {"position", "top_left"},
          {"size", "320x50"}},
         {"RequestBanner(banner-1,top_left,320x50,,)"}},
        {"initBanner2",
         [] { AdPlacements::initBanner2("banner-2", Position::TopRight); },
         {{"call", "initBanner2"},
          {"unit", "banner-2"},
          {"position", "top_right"},
          {"size", "320x50"}},
         {"RequestBanner(banner-2,top_right,320x50,,)"}},
        {"initBigBanner ignores its argument",
         [] { AdPlacements::initBigBanner("something-else", Position::TopLeft); },
         {{"call", "initBigBanner"},
          {"unit", "big-1"},
          {"position", "top_left"},
          {"size", "300x250"}},
         {"RequestBanner(big-1,top_left,300x250,,)"}},
        {"showBanner",
         [] { AdPlacements::showBanner(); },
         {{"call", "showBanner"}, {"unit", "banner-1"}},
         {"ShowBanner(banner-1)"}},
        {"hideBanner",
         [] { AdPlacements::hideBanner(); },
         {{"call", "hideBanner"}, {"unit", "banner-1"}},
         {"HideBanner(banner-1)"}},
        {"showBanner2",
         [] { AdPlacements::showBanner2(); },
         {{"call", "showBanner2"}, {"unit", "banner-2"}},
         {"ShowBanner(banner-2)"}},
        {"hideBanner2",
         [] { AdPlacements::hideBanner2(); },
         {{"call", "hideBanner2"}, {"unit", "banner-2"}},
         {"HideBanner(banner-2)"}},
        {"showBigBanner",
         [] { AdPlacements::showBigBanner(); },
         {{"call", "showBigBanner"}, {"unit", "big-1"}},
         {"ShowBanner(big-1)"}},
        {"hideBigBanner",
         [] { AdPlacements::hideBigBanner(); },
         {{"call", "hideBigBanner"}, {"unit", "big-1"}},
         {"HideBanner(big-1)"}},
        {"destroyBanner",
         [] { AdPlacements::destroyBanner(); },
         {{"call", "destroyBanner"}, {"unit", "banner-1"}},
         {"DestroyBanner(banner-1)"}},
        {"destroyBigBanner",
         [] { AdPlacements::destroyBigBanner(); },
         {{"call", "destroyBigBanner"}, {"unit", "big-1"}},
         {"DestroyBanner(big-1)"}},
        {"loadAd",
         [] { AdPlacements::loadAd("inter-end"); },
         {{"call", "loadAd"}, {"unit", "inter-end"}},
         {"RequestInterstitial(inter-end,,)"}},
        {"showAd shows, then requests again",
         [] { AdPlacements::showAd("inter-end"); },
         {{"call", "showAd"}, {"unit", "inter-end"}},
         {"ShowInterstitial(inter-end)", "RequestInterstitial(inter-end,,)"}},
        {"showAd of an empty identifier hands it on",
         [] { AdPlacements::showAd(""); },
         {{"call", "showAd"}, {"unit", ""}},
         {"ShowInterstitial()", "RequestInterstitial(,,)"}},
        {"loadRewardedVideo",
         [] { AdPlacements::loadRewardedVideo("video-1"); },
         {{"call", "loadRewardedVideo"}, {"unit", "video-1"}},
         {"RequestRewardedVideo(video-1,0,,,99999,99999,)"}},
        {"ShowRewardedVideo",
         [] { AdPlacements::ShowRewardedVideo("video-1"); },
         {{"call", "ShowRewardedVideo"}, {"unit", "video-1"}},
         {"ShowRewardedVideo(video-1,)"}},
        {"ShowRewardedVideo passes an empty identifier",
         [] { AdPlacements::ShowRewardedVideo(""); },
         {{"call", "ShowRewardedVideo"}, {"unit", ""}},
         {"ShowRewardedVideo(,)"}},
        {"showRewardVideo",
         [] { AdPlacements::showRewardVideo("video-1"); },
         {{"call", "showRewardVideo"}, {"unit", "video-1"}},
         {"ShowRewardedVideo(video-1,)"}},
        {"showRewardVideo refuses an empty identifier",
         [] { AdPlacements::showRewardVideo(""); },
         {{"call", "showRewardVideo"}, {"unit", ""}},
         {}},
        {"initializeRewardVideo",
         [] { AdPlacements::initializeRewardVideo("video-1"); },
         {{"call", "initializeRewardVideo"}, {"unit", "video-1"}},
         {}},
        {"requestRewardVideo",
         [] { AdPlacements::requestRewardVideo("video-1"); },
         {{"call", "requestRewardVideo"}, {"unit", "video-1"}},
         {}},
        {"setBannerKeywords",
         [] { AdPlacements::setBannerKeywords("cars"); },
         {{"call", "setBannerKeywords"}, {"keywords", "cars"}},
         {}},
        {"destroyAd",
         [] { AdPlacements::destroyAd("3"); },
         {{"call", "destroyAd"}, {"unit", "3"}},
         {}},
        {"showLogs",
         [] { AdPlacements::showLogs(true); },
         {{"call", "showLogs"}, {"enable", true}},
         {}},
        {"getAdPosition",
         [] { (void)AdPlacements::getAdPosition("inter-end"); },
         {{"call", "getAdPosition"}, {"unit", "inter-end"}},
         {}},
        {"reportApplicationOpen",
         [] { AdPlacements::reportApplicationOpen(); },
         {{"call", "reportApplicationOpen"}},
         {"ReportApplicationOpen()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for every row: without it, calls and trace entries of earlier rows would add up,
        // and a banner flag already set would suppress a request.
        Fresh();
        c.run();
        // The whole lists are compared, so an extra call or a changed order fails too. For showAd
        // the order matters: show what is loaded, then ask for the next.
        EXPECT_EQ(calls, c.sdk);
        // A list of one, so an operation that traced twice, or traced an inner call as well, fails
        // here.
        EXPECT_EQ(TraceOf("ad"), std::vector<json>{c.ad});
    }
}

// Each banner has a flag that its first init call sets. Later calls are still traced but stop
// before the SDK, until the statics are reset.
TEST_F(AdPlacementsTest, EachBannerIsRequestedOncePerProcess) {
    AdPlacements::initBanner("banner-1", Position::TopLeft);
    // A different position doesn't count as a new banner: the request recorded below keeps
    // top_left from the first call.
    AdPlacements::initBanner("banner-1", Position::BottomCenter);
    AdPlacements::initBigBanner("big-1", Position::TopLeft);
    AdPlacements::initBigBanner("big-1", Position::TopRight);
    // Its own flag: the first banner's request does not block the second banner.
    AdPlacements::initBanner2("banner-2", Position::TopRight);
    AdPlacements::initBanner2("banner-2", Position::TopRight);
    EXPECT_EQ(calls, (std::vector<std::string>{"RequestBanner(banner-1,top_left,320x50,,)",
                                               "RequestBanner(big-1,top_left,300x250,,)",
                                               "RequestBanner(banner-2,top_right,320x50,,)"}));
    // Three banners with two init calls each make 6 entries, though only 3 requests went out.
    EXPECT_EQ(TraceOf("ad").size(), 6u) << "every call is traced, done or not";
    EXPECT_TRUE(AdPlacements::bannerInit && AdPlacements::banner2Init &&
                AdPlacements::BigbannerInit);

    // Destroying keeps the flag: no new request in this process.
    calls.clear();
    AdPlacements::destroyBanner();
    AdPlacements::destroyBigBanner();
    AdPlacements::initBanner("banner-1", Position::TopLeft);
    AdPlacements::initBigBanner("big-1", Position::TopLeft);
    // Both destroy calls reached the SDK and neither init did. A destroyed banner therefore stays
    // away until the process restarts.
    EXPECT_EQ(calls, (std::vector<std::string>{"DestroyBanner(banner-1)", "DestroyBanner(big-1)"}));

    // A restarted process asks again.
    Fresh();
    // Fresh has reset the flag, so the same call that was ignored a moment ago makes a request
    // again.
    AdPlacements::initBanner("banner-1", Position::TopLeft);
    EXPECT_EQ(calls, std::vector<std::string>{"RequestBanner(banner-1,top_left,320x50,,)"});
}

// Shows the moment of the copy from both sides: a change to AdIDs before the first operation is
// taken, and one after it is not.
TEST_F(AdPlacementsTest, IdentifiersAreCopiedAtFirstUseOnly) {
    // Before the first use AdIDs may still change: the copy is not made at registration.
    AdIDs::_bannerAdUnitId = "banner-local";
    // Reading the field doesn't start the copy; only an operation does. That is why it is still
    // empty although AdIDs is already filled.
    EXPECT_EQ(AdPlacements::_bannerAdUnitId, "");

    // Hiding the big banner needs only one identifier, yet it copies the whole set, as the table
    // below shows.
    AdPlacements::hideBigBanner();  // the start screen's first use
    // `placement` refers to the static itself, so the check reads the live field and not a text
    // saved earlier.
    struct Copy {
        const char* name;
        const std::string& placement;
        std::string expected;
    };
    // The expected texts come from ConfigureAdIDs, except for the first, which was changed above.
    // As each source has its own value, two swapped fields would fail both of their rows.
    const Copy copies[] = {
        {"_bannerAdUnitId", AdPlacements::_bannerAdUnitId, "banner-local"},
        {"_bannerAdUnitId2", AdPlacements::_bannerAdUnitId2, "banner-2"},
        {"_BigBannerAdUnitId", AdPlacements::_BigBannerAdUnitId, "big-1"},
        {"_interstitialOnSelectionId", AdPlacements::_interstitialOnSelectionId, "inter-sel"},
        {"_interstitialOnGpEndId", AdPlacements::_interstitialOnGpEndId, "inter-end"},
        {"_interstitialOnExit", AdPlacements::_interstitialOnExit, "inter-exit"},
        {"_AdcolonyAppID_Android", AdPlacements::_AdcolonyAppID_Android, "colony-app"},
        {"_AdcolonyBannerID", AdPlacements::_AdcolonyBannerID, "colony-banner"},
        {"_AdcolonyInterstitialID", AdPlacements::_AdcolonyInterstitialID, "colony-inter"},
        {"_AdcolonyRewardedVideoID", AdPlacements::_AdcolonyRewardedVideoID, "colony-video"},
        {"_LevelSelectionId", AdPlacements::_LevelSelectionId, "level-sel"},
        {"_ModeSelectionId", AdPlacements::_ModeSelectionId, "mode-sel"},
        {"_SingleVSMultiplayerId", AdPlacements::_SingleVSMultiplayerId, "svm"},
        {"_SnapAndroidAppID", AdPlacements::_SnapAndroidAppID, "snap"},
        {"_VideoOnRewardId", AdPlacements::_VideoOnRewardId, "video-1"},
        {"_NativeAdID", AdPlacements::_NativeAdID, "native"},
        {"_UnityAdID", AdPlacements::_UnityAdID, "unity"},
        // Not configured anywhere: they stay empty.
        {"_interstitialOnStartId", AdPlacements::_interstitialOnStartId, ""},
        {"_interstitialOnPause", AdPlacements::_interstitialOnPause, ""},
        {"_HeyZappVideoRewardId", AdPlacements::_HeyZappVideoRewardId, ""},
    };
    for (const Copy& copy : copies) EXPECT_EQ(copy.placement, copy.expected) << copy.name;

    // The remote copy arrives later: the placements keep the local identifiers.
    ConfigureAdIDs();
    // AdIDs now differs from the copies in two places, one banner and one interstitial, and both
    // are used below.
    AdIDs::_bannerAdUnitId = "banner-remote";
    AdIDs::_interstitialOnGpEndId = "inter-end-remote";
    // Removes the HideBanner call that served as the first use.
    calls.clear();
    AdPlacements::showBanner();
    // The identifier is read from AdPlacements, as the game does it, so it is still "inter-end"
    // and not the remote one.
    AdPlacements::showAd(AdPlacements::_interstitialOnGpEndId);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"ShowBanner(banner-local)", "ShowInterstitial(inter-end)",
                                        "RequestInterstitial(inter-end,,)"}));
}

// The codes are the defaults of the _loc fields: "1" for the main menu, "2" for the selection
// scene, "3" for game over, "5" for the exit, and "0" when nothing matches.
TEST_F(AdPlacementsTest, AdPositionOfEachInterstitial) {
    struct Case {
        std::string id;
        std::string code;
    };
    // "level-sel" is filled in AdIDs but isn't among the identifiers compared, so it ends up like
    // the unknown "nobody".
    const Case cases[] = {
        {"", "1"},  // the start and pause identifiers are "": start wins
        {"inter-sel", "2"},  {"inter-end", "3"},
        {"inter-exit", "5"}, {"level-sel", "0"},  // a configured interstitial without a location
        {"nobody", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The log is compared as a whole for every row, so a line left by the row before would
        // fail this one.
        engine::DebugLog::Clear();
        EXPECT_EQ(AdPlacements::getAdPosition(c.id), c.code);
        std::vector<std::string> log;
        // Falling back to "0" leaves exactly one log line with the identifier in it; a match must
        // log nothing.
        if (c.code == "0")
            log.push_back("Unknown location for Ad ID: " + c.id);
        EXPECT_EQ(engine::DebugLog::Entries(), log);
    }
}

// Identifiers can be equal, and then the first match in the order of comparison decides. This test
// makes two such pairs and checks which side wins.
TEST_F(AdPlacementsTest, AdPositionComparesInItsOrder) {
    // An end-of-game identifier equal to the exit one answers as the end of game.
    AdIDs::_interstitialOnExit = "inter-end";
    // Both the end-of-game and the exit identifier are "inter-end" now. Comparing the exit first
    // would give "5".
    EXPECT_EQ(AdPlacements::getAdPosition("inter-end"), "3");
    // The pause identifier is only reached once the start one no longer matches.
    AdPlacements::_interstitialOnStartId = "start";
    // The same empty identifier gave "1" in the test before, when the start identifier was empty
    // as well.
    EXPECT_EQ(AdPlacements::getAdPosition(""), "4");
    EXPECT_EQ(AdPlacements::getAdPosition("start"), "1");
}

// The wrapper over the simulated SDK, as a scene sees it.
class AdPlacementsWithSimulatedSdkTest : public ::testing::Test {
  protected:
    // As in the other fixture, the types are registered and the statics reset before AdIDs is
    // filled; the reset would empty it otherwise.
    void SetUp() override {
        RegisterGameTypes();
        engine::TypeRegistry::ResetStatics();
        engine::Settings::ResetForTests();
        engine::Trace::Clear();
        ConfigureAdIDs();
        sdk = SimulatedAdSdk::Installed();
        // The tests use the pointer without further checks, so a null has to stop them here.
        ASSERT_NE(sdk, nullptr) << "the simulated SDK is the default one";
    }
    void TearDown() override {
        engine::TypeRegistry::ResetStatics();
        engine::Settings::ResetForTests();
    }

    // Stepping this world's frames is what lets time pass for the SDK's loads.
    engine::World world;
    // Borrowed from the advertising layer, which owns the SDK; the fixture never deletes it.
    SimulatedAdSdk* sdk = nullptr;
};

// Follows one banner through show without a request, hide during loading, and show after loading.
TEST_F(AdPlacementsWithSimulatedSdkTest, ShowAndHideActOnlyOnARequestedBanner) {
    AdPlacements::showBanner();
    // A full second gives a banner time to appear, had the show call requested one.
    engine::test::StepSeconds(world, 1.0);
    EXPECT_FALSE(sdk->HasBanner("banner-1")) << "show never requests";

    // The showBanner above was the first use, so this field already holds "banner-1" and can be
    // passed on.
    AdPlacements::initBanner(AdPlacements::_bannerAdUnitId, Position::TopLeft);
    // The banner is still loading at this point. The hide has to be remembered, or the banner
    // would pop up as soon as its load ends.
    AdPlacements::hideBanner();
    engine::test::StepSeconds(world, 1.0);
    EXPECT_FALSE(sdk->IsBannerVisible("banner-1")) << "hidden before it loaded";
    AdPlacements::showBanner();
    // No time is stepped before this check: the banner has loaded in the meantime, so showing it
    // takes effect at once.
    EXPECT_TRUE(sdk->IsBannerVisible("banner-1"));
    // Two shows and one hide around a single init still make one request.
    EXPECT_EQ(sdk->BannerRequestCount("banner-1"), 1);
}

// Runs the cycle the game depends on: load, show, load again without being asked, ready for the
// next show.
TEST_F(AdPlacementsWithSimulatedSdkTest, AShownInterstitialIsReadyAgainAfterItsReload) {
    AdPlacements::loadAd(AdPlacements::_interstitialOnGpEndId);
    AdPlacements::showAd(AdPlacements::_interstitialOnGpEndId);
    // Showing too early displays nothing, and the counter must not treat the attempt as a shown
    // ad.
    EXPECT_EQ(sdk->InterstitialShownCount("inter-end"), 0) << "not loaded yet";

    // Steps just the default load time, which has to be enough for the interstitial to become
    // ready.
    engine::test::StepSeconds(world, SimulatedAdSdk::kDefaultInterstitialLoadSeconds);
    AdPlacements::showAd(AdPlacements::_interstitialOnGpEndId);
    EXPECT_EQ(sdk->InterstitialShownCount("inter-end"), 1);
    // Showing uses up the loaded ad. showAd has already requested the next one, but that needs its
    // own load time.
    EXPECT_FALSE(sdk->IsInterstitialReady("inter-end"));
    engine::test::StepSeconds(world, SimulatedAdSdk::kDefaultInterstitialLoadSeconds);
    // No loadAd call came in between, so only the request made by showAd can have brought the ad
    // back.
    EXPECT_TRUE(sdk->IsInterstitialReady("inter-end"));
}

}  // namespace
