#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "game/GameTypes.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdPlacements.h"

namespace {

using VeyAdSdk::AdIDs;

// The names scenarios and scene data use; a misspelt registration fails here.
const std::vector<std::string> kAdIDsFields = {"AdmobBannerID",
                                               "AdmobInterID",
                                               "LeadboltAppTrackerID",
                                               "HeyZapPublisherKey",
                                               "FlurryID",
                                               "PackageName",
                                               "GoogleAnalyticsID",
                                               "AppName",
                                               "AppBundleID",
                                               "UnityAdID",
                                               "StartAppID",
                                               "Cipher_Passwords",
                                               "ShowNewVersionDialog",
                                               "ShowMiniAdIconOnGameStart",
                                               "LoadingWaitTimeOnGameStart",
                                               "ForceDownloadNewGameOnCancelButtonClick",
                                               "EnableDelayForbuttonsOnDialogs",
                                               "EnableDelayForLevelSelectionLoadingPanel",
                                               "ShowBigBannerOnGameStart",
                                               "ShowBigBannerOnMainMenu",
                                               "AdMobAppID",
                                               "_bannerAdUnitId",
                                               "_bannerAdUnit2Id",
                                               "_BigBannerAdUnitId",
                                               "_interstitialOnSelectionId",
                                               "_interstitialOnGpEndId",
                                               "_interstitialOnExit",
                                               "_VideoOnRewardId",
                                               "_NativeAdID",
                                               "_AdcolonyAppID_Android",
                                               "_AdcolonyBannerID",
                                               "_AdcolonyInterstitialID",
                                               "_AdcolonyRewardedVideoID",
                                               "_LevelSelectionId",
                                               "_ModeSelectionId",
                                               "_SingleVSMultiplayerId",
                                               "_SnapAndroidAppID"};

// Unlike the identifiers, these fields have defaults that aren't empty, so a reset has to restore
// each code and not just clear the text.
const std::vector<std::pair<std::string, std::string>> kLocationCodes = {
    {"_locDefault", "0"},  {"_locMainMenuScene", "1"}, {"_locSelectionScene", "2"},
    {"_locGameOver", "3"}, {"_locGamePause", "4"},     {"_locGameExit", "5"},
    {"_locExtra1", "6"},   {"_locExtra2", "7"},        {"_locExtra3", "8"},
    {"_locExtra4", "9"}};

// Returns the address of the live static, so writing through it changes what the game reads. The
// cast relies on the kind check before it; a name that isn't registered, or isn't a text, gives
// null.
std::string* Text(const std::string& qualifiedName) {
    const engine::StaticInfo* info = engine::TypeRegistry::FindStatic(qualifiedName);
    if (!info || info->type->kind != engine::FieldKind::Text)
        return nullptr;
    return static_cast<std::string*>(info->address);
}

class AdIDsTest : public ::testing::Test {
  protected:
    // The settings are cleared before the reset because the reset reads the passphrase from them.
    // Trace and error count are cleared last, so whatever the reset reports isn't counted in the
    // test.
    void SetUp() override {
        engine::Settings::ResetForTests();
        RegisterGameTypes();
        engine::TypeRegistry::ResetStatics();
        engine::Trace::Clear();
        engine::ResetEngineErrorCount();
    }
    // The same order as in SetUp: resetting the statics first would fill the passphrase from this
    // test's override and leave it for the next test.
    void TearDown() override {
        engine::Settings::ResetForTests();
        engine::TypeRegistry::ResetStatics();
    }
};

TEST_F(AdIDsTest, EveryFieldIsAStaticTextThatTheResetEmpties) {
    for (const std::string& field : kAdIDsFields) {
        std::string* text = Text("VeyAdSdk::AdIDs." + field);
        // An assertion, not an expectation, since the next line writes through the pointer.
        ASSERT_NE(text, nullptr) << field;
        *text = "set by a reader";
    }
    engine::TypeRegistry::ResetStatics();
    for (const std::string& field : kAdIDsFields) {
        // Cipher_Passwords is in the list too, and passes because no test setting is in place
        // during the reset.
        EXPECT_EQ(*Text("VeyAdSdk::AdIDs." + field), "") << field;
    }
}

TEST_F(AdIDsTest, AnEmptyTextAReaderStoredIsAValueUntilTheReset) {
    EXPECT_FALSE(AdIDs::HasValue(AdIDs::ShowBigBannerOnGameStart));
    AdIDs::Set(AdIDs::ShowBigBannerOnGameStart, "");
    EXPECT_TRUE(AdIDs::HasValue(AdIDs::ShowBigBannerOnGameStart));
    EXPECT_FALSE(AdIDs::HasValue(AdIDs::ShowMiniAdIconOnGameStart));
    // A text put there some other way (scene data, a scenario) counts when it is not empty.
    AdIDs::ShowMiniAdIconOnGameStart = "0";
    EXPECT_TRUE(AdIDs::HasValue(AdIDs::ShowMiniAdIconOnGameStart));

    engine::TypeRegistry::ResetStatics();
    EXPECT_FALSE(AdIDs::HasValue(AdIDs::ShowBigBannerOnGameStart));
    EXPECT_FALSE(AdIDs::HasValue(AdIDs::ShowMiniAdIconOnGameStart));
}

TEST_F(AdIDsTest, PlacementFlagsAndLocationCodesStartAgainAfterTheReset) {
    VeyAdSdk::AdIDs::_bannerAdUnitId = "banner-1";
    // This first use copies the identifier from AdIDs and sets bannerInit, which gives the reset
    // something to undo in both.
    AdPlacements::initBanner("banner-1", AdMediationSdk::AdPosition::TopLeft);
    AdPlacements::_locGameOver = "changed";
    engine::TypeRegistry::ResetStatics();

    // Were the flag to survive, the banner wouldn't be requested again after a restart.
    EXPECT_FALSE(AdPlacements::bannerInit);
    EXPECT_EQ(AdPlacements::_bannerAdUnitId, "");
    for (const auto& [field, code] : kLocationCodes) {
        std::string* text = Text("AdPlacements." + field);
        ASSERT_NE(text, nullptr) << field;
        EXPECT_EQ(*text, code) << field;
    }
    // The next use copies again.
    VeyAdSdk::AdIDs::_bannerAdUnitId = "banner-after-restart";
    // Any operation would do here: the copy is made by the first one after a reset.
    AdPlacements::showBanner();
    EXPECT_EQ(*Text("AdPlacements._bannerAdUnitId"), "banner-after-restart");
}

TEST_F(AdIDsTest, PassphraseComesFromTheBuildSettings) {
    engine::Settings::Override("config_passphrase", "0123456789abcdef");
    // The override alone changes nothing in AdIDs; the field takes the setting when the statics
    // are reset.
    engine::TypeRegistry::ResetStatics();
    EXPECT_EQ(AdIDs::Cipher_Passwords, "0123456789abcdef");
    EXPECT_EQ(engine::EngineErrorCount(), 0u);

    // A wrong one is kept as given, and the error names the setting but not its value.
    engine::Settings::Override("config_passphrase", "short-secret");
    engine::TypeRegistry::ResetStatics();
    EXPECT_EQ(AdIDs::Cipher_Passwords, "short-secret");
    // Exactly one error: the sixteen-character value before it was accepted silently. The entry
    // read next must exist, so this is an assertion.
    ASSERT_EQ(engine::EngineErrorCount(), 1u);
    // The error is the latest trace entry, and its text is in "what".
    const std::string what = engine::Trace::Entries().back()["what"];
    EXPECT_NE(what.find("config_passphrase"), std::string::npos) << what;
    // The trace may be shown or stored, so the passphrase itself must not get into it.
    EXPECT_EQ(what.find("short-secret"), std::string::npos) << what;
}

}  // namespace
