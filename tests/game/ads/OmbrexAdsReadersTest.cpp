#include <optional>
#include <string>
#include <vector>

#include "game/state/PrefKeys.h"
#include "tests/game/ads/OmbrexAdsFixture.h"

namespace ombrex_test {
namespace {

using VeyAdSdk::UtilsVeySdk;

// Pairs the two because the names can differ: "AdcolonyBannerID" is stored in `_AdcolonyBannerID`.
struct FieldOf {
    std::string attribute;
    std::string* field;
};

// The attributes both readers take into AdIDs, in the order they take them.
const std::vector<FieldOf> kPlainFields = {
    {"UnityAdID", &AdIDs::UnityAdID},
    {"ShowNewVersionDialog", &AdIDs::ShowNewVersionDialog},
    {"ShowMiniAdIconOnGameStart", &AdIDs::ShowMiniAdIconOnGameStart},
    {"LoadingWaitTimeOnGameStart", &AdIDs::LoadingWaitTimeOnGameStart},
    {"ForceDownloadNewGameOnCancelButtonClick", &AdIDs::ForceDownloadNewGameOnCancelButtonClick},
    {"EnableDelayForbuttonsOnDialogs", &AdIDs::EnableDelayForbuttonsOnDialogs},
    {"EnableDelayForLevelSelectionLoadingPanel", &AdIDs::EnableDelayForLevelSelectionLoadingPanel},
    {"ShowBigBannerOnGameStart", &AdIDs::ShowBigBannerOnGameStart},
    {"ShowBigBannerOnMainMenu", &AdIDs::ShowBigBannerOnMainMenu},
    {"AdMobAppID", &AdIDs::AdMobAppID},
    {"_bannerAdUnitId", &AdIDs::_bannerAdUnitId},
    {"_bannerAdUnit2Id", &AdIDs::_bannerAdUnit2Id},
    {"_BigBannerAdUnitId", &AdIDs::_BigBannerAdUnitId},
    {"_interstitialOnSelectionId", &AdIDs::_interstitialOnSelectionId},
    {"_interstitialOnGpEndId", &AdIDs::_interstitialOnGpEndId},
    {"_interstitialOnExit", &AdIDs::_interstitialOnExit},
    {"_VideoOnRewardId", &AdIDs::_VideoOnRewardId},
    {"_NativeAdID", &AdIDs::_NativeAdID},
    {"AdcolonyAppID_Android", &AdIDs::_AdcolonyAppID_Android},
    {"AdcolonyBannerID", &AdIDs::_AdcolonyBannerID},
    {"AdcolonyInterstitialID", &AdIDs::_AdcolonyInterstitialID},
    {"AdcolonyRewardedVideoID", &AdIDs::_AdcolonyRewardedVideoID},
    {"_LevelSelectionId", &AdIDs::_LevelSelectionId},
    {"_ModeSelectionId", &AdIDs::_ModeSelectionId},
    {"_SingleVSMultiplayerId", &AdIDs::_SingleVSMultiplayerId},
    {"SnapAndroidAppID", &AdIDs::_SnapAndroidAppID},
};

// The order is relied on: index i here matches index i of the package fields and of the getters in
// RemoteOutcomes, and Joined builds its text in the same order.
const std::vector<std::string> kPackages = {"PackageA", "PackageB", "PackageC", "PackageD",
                                            "PackageE"};

// Attributes whose absence makes setDataObj stop and return false. Only membership counts, not
// order. Of the 39 attributes behind RemoteOutcomes these are 21; the other 18 may be missing
// without ending the read.
const std::vector<std::string> kRemoteRequired = {"AdmobBanner",
                                                  "AdmobInter",
                                                  "LeadboltAppTrackerID",
                                                  "HeyZapPublisherKey",
                                                  "GoogleAnalyticsID",
                                                  "StartApp",
                                                  "BackFillEnabled",
                                                  "PackageA",
                                                  "PackageB",
                                                  "PackageC",
                                                  "PackageD",
                                                  "PackageE",
                                                  "UnityAdID",
                                                  "_bannerAdUnitId",
                                                  "_BigBannerAdUnitId",
                                                  "_interstitialOnSelectionId",
                                                  "_interstitialOnGpEndId",
                                                  "_interstitialOnExit",
                                                  "_VideoOnRewardId",
                                                  "_NativeAdID",
                                                  "xmlURL"};

// The local reader requires just these nine, all of which the remote reader requires too. The
// remote-only identifiers and the packages play no part in it.
const std::vector<std::string> kLocalRequired = {"xmlURL",
                                                 "UnityAdID",
                                                 "_bannerAdUnitId",
                                                 "_BigBannerAdUnitId",
                                                 "_interstitialOnSelectionId",
                                                 "_interstitialOnGpEndId",
                                                 "_interstitialOnExit",
                                                 "_VideoOnRewardId",
                                                 "_NativeAdID"};

bool IsIn(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names) {
        if (n == name)
            return true;
    }
    return false;
}

// These two attributes have two effects in the remote reader: the raw text goes into AdIDs and a 0
// or 1 goes into the preference store under the attribute's own name.
bool IsSwitchWithPreference(const std::string& attribute) {
    return attribute == PrefKeys::kEnableDelayForbuttonsOnDialogs ||
           attribute == PrefKeys::kEnableDelayForLevelSelectionLoadingPanel;
}

// Puts the separator only between entries, so five packages give four asterisks and none at either
// end.
std::string Joined(const std::string& document) {
    std::string joined;
    for (const std::string& package : kPackages)
        joined += (joined.empty() ? "" : "*") + FixtureValue(document, package);
    return joined;
}

// Everything the remote reader sets, in the order it sets it.
std::vector<Outcome> RemoteOutcomes(const std::string& document) {
    // Position is part of the expectation: ExpectOutcomesWithout treats everything from the first
    // affected entry on as not yet set, so a new field belongs at the place where the reader sets
    // it. Identifier values are written out instead of taken from the fixture because the reader
    // may decode an attribute before storing it, as the test with a short "HeyZapPublisherKey"
    // shows.
    std::vector<Outcome> outcomes = {
        {"AdmobBannerID",
         {"AdmobBanner"},
         TextOf(&AdIDs::AdmobBannerID),
         "",
         "ca-app-pub-remote/banner"},
        {"AdmobInterID",
         {"AdmobInter"},
         TextOf(&AdIDs::AdmobInterID),
         "",
         "ca-app-pub-remote/inter"},
        {"LeadboltAppTrackerID",
         {"LeadboltAppTrackerID"},
         TextOf(&AdIDs::LeadboltAppTrackerID),
         "",
         "leadbolt-remote"},
        {"HeyZapPublisherKey",
         {"HeyZapPublisherKey"},
         TextOf(&AdIDs::HeyZapPublisherKey),
         "",
         "heyzap-remote"},
        {"GoogleAnalyticsID",
         {"GoogleAnalyticsID"},
         TextOf(&AdIDs::GoogleAnalyticsID),
         "",
         "UA-remote-1"},
        {"StartAppID", {"StartApp"}, TextOf(&AdIDs::StartAppID), "", "startapp-remote"},
        {"isBackFilledEnabled",
         {"BackFillEnabled"},
         [] { return std::string(OmbrexAds::isBackFilledEnabled ? "true" : "false"); },
         "true",
         "false"},
        {"CrossPromoPackages", kPackages, TextOf(&OmbrexAds::CrossPromoPackages), "",
         Joined(document)},
    };
    // A switch yields two entries in a row, the text and then its preference, both needing the
    // same attribute. Removing it therefore leaves both at their initial values.
    for (const FieldOf& plain : kPlainFields) {
        const std::string value = FixtureValue(document, plain.attribute);
        outcomes.push_back({plain.attribute, {plain.attribute}, TextOf(plain.field), "", value});
        if (IsSwitchWithPreference(plain.attribute)) {
            // A copy for the lambda to capture by value, since the lambda is called long after
            // this loop has ended.
            const std::string key = plain.attribute;
            outcomes.push_back({"preference " + key,
                                {key},
                                [key] { return PrefInt(key); },
                                "absent",
                                value == "1" ? "1" : "0"});
        }
    }
    const std::vector<std::string*> packageFields = {&OmbrexAds::PackageA, &OmbrexAds::PackageB,
                                                     &OmbrexAds::PackageC, &OmbrexAds::PackageD,
                                                     &OmbrexAds::PackageE};
    // Each package is checked in three places: the joined list, this field and the slot getter
    // below. The list comes first, so a missing package also leaves all the plain fields unset.
    for (std::size_t i = 0; i < kPackages.size(); ++i) {
        outcomes.push_back({"OmbrexAds." + kPackages[i],
                            {kPackages[i]},
                            TextOf(packageFields[i]),
                            "",
                            FixtureValue(document, kPackages[i])});
    }
    outcomes.push_back({"OmbrexAds.xmlURL",
                        {"xmlURL"},
                        TextOf(&OmbrexAds::xmlURL),
                        "",
                        FixtureValue(document, "xmlURL")});
    const std::vector<std::string (*)()> getters = {
        &OmbrexAds::getaddsurlpackage, &OmbrexAds::getaddsurlpackage2,
        &OmbrexAds::getaddsurlpackage3, &OmbrexAds::getaddsurlpackage4,
        &OmbrexAds::getaddsurlpackage5};
    // The slots come after "xmlURL" in reading order. A document without that attribute has its
    // package fields filled, but these five getters still return empty text.
    for (std::size_t i = 0; i < getters.size(); ++i) {
        outcomes.push_back({"package slot " + std::to_string(i),
                            {kPackages[i]},
                            getters[i],
                            "",
                            FixtureValue(document, kPackages[i])});
    }
    // Written once every element has been read.
    outcomes.push_back({"preference StartAppID",
                        {},
                        [] { return PrefText(PrefKeys::kStartAppID); },
                        "absent",
                        "startapp-remote"});
    // The last entry has no needs although its text comes from "StartApp". It is complete after
    // any full read and stays absent when any required attribute is missing, even one that follows
    // "StartApp".
    return outcomes;
}

// Everything the local reader sets, in its order; `url` receives "xmlURL".
std::vector<Outcome> LocalOutcomes(const std::string& document, const std::string* url) {
    // "xmlURL" leads here, while the remote reader takes it after the plain fields. Without it the
    // local reader therefore sets nothing at all. Expected values are the raw fixture texts
    // because this reader decodes nothing.
    std::vector<Outcome> outcomes = {
        {"xmlURL (start screen)", {"xmlURL"}, TextOf(url), "", FixtureValue(document, "xmlURL")}};
    for (const FieldOf& plain : kPlainFields) {
        outcomes.push_back({plain.attribute,
                            {plain.attribute},
                            TextOf(plain.field),
                            "",
                            FixtureValue(document, plain.attribute)});
    }
    return outcomes;
}

// The attributes an outcome list depends on, in reading order, each once.
std::vector<std::string> Attributes(const std::vector<Outcome>& outcomes) {
    // Keeps the first position of each name: "PackageA" is needed by three remote outcomes but is
    // listed once, at the joined list. The removal tests thus run one case per attribute, 39 for
    // the remote reader and 27 for the local one.
    std::vector<std::string> names;
    for (const Outcome& outcome : outcomes) {
        for (const std::string& need : outcome.needs) {
            if (!IsIn(names, need))
                names.push_back(need);
        }
    }
    return names;
}

// `text` with its first `from` written as `to`, character for character (no escaping).
std::string Written(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the fixture has no " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

// ReadLocalIDs takes a parsed element where setDataObj takes text, so parsing happens here. A
// parse error is recorded as a failure of its own; otherwise a test that expects false could pass
// without the reader having run.
bool ReadLocal(const std::string& text, std::string& url) {
    std::optional<engine::XmlDocument> document = engine::XmlDocument::Parse(text);
    if (!document) {
        ADD_FAILURE() << "local document does not parse";
        return false;
    }
    return OmbrexAds::ReadLocalIDs(document->Root(), url);
}

class OmbrexAdsReadersTest : public OmbrexAdsFixture {
  protected:
    // Every table back to its start and an empty store, between the cases of one test.
    void Fresh() {
        // This also clears the mark that a text has been taken. Without it, setDataObj would
        // ignore the second case of a loop and the checks would see the first case's values.
        engine::TypeRegistry::ResetStatics();
        engine::PrefStore::ResetForTests();
        engine::PrefStore::Open(prefsFolder.Path());
        // Tests count matching log entries, so entries from an earlier case must not remain.
        engine::DebugLog::Clear();
    }

    // For states that are entirely set or entirely untouched; partial reads go through
    // ExpectOutcomesWithout. A mismatch does not end the loop, so one run reports every wrong
    // field by its label.
    void ExpectAll(const std::vector<Outcome>& outcomes, bool complete) {
        for (const Outcome& outcome : outcomes) {
            EXPECT_EQ(outcome.read(), complete ? outcome.complete : outcome.initial)
                << outcome.label;
        }
    }

    const std::string remote = ConfigFile("remote_complete.xml");
    const std::string local = ConfigFile("local_complete.xml");
};

TEST_F(OmbrexAdsReadersTest, RemoteReaderSetsEveryFieldFromACompleteDocument) {
    const std::vector<Outcome> outcomes = RemoteOutcomes(remote);
    for (const Outcome& outcome : outcomes) {
        // If both values were equal, a reader that skipped the field would pass unnoticed. That is
        // why the fixture turns backfill off: the flag starts as true.
        EXPECT_NE(outcome.initial, outcome.complete) << "the fixture must change " << outcome.label;
    }
    ExpectAll(outcomes, false);

    EXPECT_TRUE(OmbrexAds::setDataObj(remote));
    ExpectAll(outcomes, true);
    EXPECT_TRUE(OmbrexAds::isDataRead);
    EXPECT_EQ(OmbrexAds::dataObj, remote);
    // Has to end the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(OmbrexAds::xmlObj.has_value());
    EXPECT_EQ(OmbrexAds::xmlObj->Name(), "config");
}

TEST_F(OmbrexAdsReadersTest, RemoteReaderStopsAtAMissingRequiredAttributeAndSkipsOptionalOnes) {
    const std::vector<Outcome> outcomes = RemoteOutcomes(remote);
    // Runs through every attribute, required or not. A required one must give a false result,
    // exactly one error entry and a list cut off at its position; an optional one must give true
    // and no error.
    for (const std::string& attribute : Attributes(outcomes)) {
        SCOPED_TRACE(attribute);
        Fresh();
        const bool required = IsIn(kRemoteRequired, attribute);
        // Passing no value makes EditAttribute drop the attribute altogether, which differs from
        // an empty one: an empty text still counts as present.
        EXPECT_EQ(OmbrexAds::setDataObj(EditAttribute(remote, attribute, std::nullopt)), !required);
        ExpectOutcomesWithout(outcomes, attribute, required);
        const std::vector<std::string> errors = LogLinesWith("required attribute");
        if (required) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0],
                      "VEY SDK::Configuration: IDs element 1 (line 2) lacks the "
                      "required attribute \"" +
                          attribute + "\"; reading stopped");
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
    // Every required attribute of the table is one the reader depends on.
    for (const std::string& attribute : kRemoteRequired)
        EXPECT_TRUE(IsIn(Attributes(outcomes), attribute)) << attribute;
}

TEST_F(OmbrexAdsReadersTest, MissingFirstIdentifierStopsTheReaderBeforeItLogsAnything) {
    // With debug output on, the missing summary entry shows that the reader stopped before
    // reaching it, not that logging was off.
    UtilsVeySdk::isDebugOn = true;
    EXPECT_FALSE(OmbrexAds::setDataObj(EditAttribute(remote, "AdmobBanner", std::nullopt)));
    EXPECT_EQ(engine::DebugLog::Entries(),
              (std::vector<std::string>{"Setting Data for Parsing.",
                                        "VEY SDK::Configuration: IDs element 1 (line 2) lacks the "
                                        "required attribute \"AdmobBanner\"; reading stopped"}));
    ExpectAll(RemoteOutcomes(remote), false);
}

TEST_F(OmbrexAdsReadersTest, RemoteReaderLogsTheUnityIdentifierInForceBeforeTheElementsOwn) {
    // The local copy was read first: its identifier is the one in force when the line is
    // written, before this element's own "7654321" is read.
    AdIDs::UnityAdID = "1234567";
    UtilsVeySdk::isDebugOn = true;
    EXPECT_TRUE(OmbrexAds::setDataObj(remote));
    EXPECT_EQ(engine::DebugLog::Entries(),
              (std::vector<std::string>{"Setting Data for Parsing.",
                                        "ADMOB BANNER ID: ca-app-pub-remote/banner"
                                        "\nADMOB INTER ID: ca-app-pub-remote/inter"
                                        "\nLEADBOLT APP TRACKER ID: leadbolt-remote"
                                        "\nHEYZAP PUBLISHER KEY: heyzap-remote"
                                        "\nGoogle Analytics ID: UA-remote-1"
                                        "\nUnity Ad ID: 1234567"
                                        "\nStartApp Publisher Ad ID: startapp-remote"
                                        "\nBackfilling is: False",
                                        Joined(remote), "Successfully Read::::"}));
}

TEST_F(OmbrexAdsReadersTest, RemoteSwitchesAreOnOnlyForExactlyOne) {
    struct Case {
        std::string text;
        int32_t preference;
    };
    // The comparison is with the exact text: no trimming, so " 1" and "1 " are off, and no
    // conversion to a number, so "01" is off as well. The last case is a full-width digit, a
    // different character from "1".
    const std::vector<Case> cases = {{"1", 1},  {"0", 0},  {"true", 0}, {" 1", 0},
                                     {"01", 0}, {"1 ", 0}, {"", 0},     {"１", 0}};
    for (const std::string& key :
         {std::string(PrefKeys::kEnableDelayForbuttonsOnDialogs),
          std::string(PrefKeys::kEnableDelayForLevelSelectionLoadingPanel)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(key + " = \"" + c.text + "\"");
            Fresh();
            ASSERT_TRUE(OmbrexAds::setDataObj(EditAttribute(remote, key, c.text)));
            EXPECT_EQ(PrefInt(key), std::to_string(c.preference));
            const std::string& field = key == PrefKeys::kEnableDelayForbuttonsOnDialogs
                                           ? AdIDs::EnableDelayForbuttonsOnDialogs
                                           : AdIDs::EnableDelayForLevelSelectionLoadingPanel;
            // The field keeps the text as written even where the preference becomes 0, so "true"
            // is stored as "true" beside a preference of 0.
            EXPECT_EQ(field, c.text);
        }
    }
}

TEST_F(OmbrexAdsReadersTest, AbsentSwitchLeavesTheStoredPreference) {
    // Starts from 1 because a reader that treated a missing attribute like an empty one would
    // overwrite it with 0.
    engine::PrefStore::SetInt(PrefKeys::kEnableDelayForbuttonsOnDialogs, 1);
    ASSERT_TRUE(OmbrexAds::setDataObj(EditAttribute(
        remote, std::string(PrefKeys::kEnableDelayForbuttonsOnDialogs), std::nullopt)));
    EXPECT_EQ(PrefInt(PrefKeys::kEnableDelayForbuttonsOnDialogs), "1");
    EXPECT_EQ(AdIDs::EnableDelayForbuttonsOnDialogs, "");
}

TEST_F(OmbrexAdsReadersTest, BackFillIsOnWhenTheTextHoldsALowerCaseT) {
    // The search is case-sensitive: "True" has only a capital T and is off, while a lone "t" is
    // on. The empty text is off but still lets the read succeed, so "required" asks for the
    // attribute to be there, not for it to have content.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"true", true}, {"t", true},    {"True", false}, {"TRUE", false},
        {"1", false},   {"yes", false}, {"", false},     {"false", false}};
    for (const auto& [text, on] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        Fresh();
        ASSERT_TRUE(OmbrexAds::setDataObj(EditAttribute(remote, "BackFillEnabled", text)));
        EXPECT_EQ(OmbrexAds::isBackFilledEnabled, on);
    }
}

TEST_F(OmbrexAdsReadersTest, ShortScrambledIdentifierDecodesToEmptyAndReadingGoesOn) {
    UtilsVeySdk::isDebugOn = true;
    // A value from before the read tells the two possible results apart: the failed decoding must
    // clear the field, not leave the old text in it.
    AdIDs::HeyZapPublisherKey = "from before";
    ASSERT_TRUE(OmbrexAds::setDataObj(EditAttribute(remote, "HeyZapPublisherKey", "abcd")));
    EXPECT_EQ(AdIDs::HeyZapPublisherKey, "");
    // This and the next field are read after the failed one, which shows that a text that cannot
    // be decoded, unlike a missing attribute, does not stop the reader.
    EXPECT_EQ(AdIDs::GoogleAnalyticsID, "UA-remote-1");
    EXPECT_EQ(AdIDs::_NativeAdID, "native-remote");
    EXPECT_EQ(LogLinesWith("Unable to Decrypt ID").size(), 1u);
}

TEST_F(OmbrexAdsReadersTest, SecondIdsElementWinsAttributeByAttribute) {
    UtilsVeySdk::isDebugOn = true;
    const std::string two = ConfigFile("remote_two_ids.xml");
    ASSERT_TRUE(OmbrexAds::setDataObj(two));

    EXPECT_EQ(AdIDs::AdmobBannerID, "ca-app-pub-second/banner");
    EXPECT_EQ(AdIDs::StartAppID, "startapp-second");
    EXPECT_FALSE(OmbrexAds::isBackFilledEnabled);
    EXPECT_EQ(AdIDs::UnityAdID, "unity-second");
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "banner-second");
    EXPECT_EQ(AdIDs::_SnapAndroidAppID, "snap-second");
    EXPECT_EQ(OmbrexAds::xmlURL, "http://127.0.0.1:8765/second_next.xml");
    // The second element leaves it out: the first one's value stays.
    EXPECT_EQ(AdIDs::AdMobAppID, "app-first");

    const std::string first = "http://icons.example.net/moreadicons/com.maker.alpha.first.png";
    const std::string second = "http://icons.example.net/moreadicons/com.maker.alpha.second.png";
    EXPECT_EQ(OmbrexAds::getaddsurlpackage(), second);
    EXPECT_EQ(OmbrexAds::PackageA, second);
    // The list is built for each element; the second stays.
    const std::vector<std::string> lists = LogLinesWith("moreadicons");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].substr(0, first.size()), first);
    EXPECT_EQ(lists[1], OmbrexAds::CrossPromoPackages);
    EXPECT_EQ(OmbrexAds::CrossPromoPackages.substr(0, second.size()), second);
    EXPECT_EQ(PrefText(PrefKeys::kStartAppID), "startapp-second");
    // Each element's line shows the Unity identifier before that element's own.
    const std::vector<std::string> unity = LogLinesWith("ADMOB BANNER ID: ");
    ASSERT_EQ(unity.size(), 2u);
    EXPECT_NE(unity[0].find("\nUnity Ad ID: \nStartApp"), std::string::npos) << unity[0];
    EXPECT_NE(unity[1].find("\nUnity Ad ID: " + FixtureValue(two, "UnityAdID") + "\n"),
              std::string::npos)
        << unity[1];
}

TEST_F(OmbrexAdsReadersTest, RefusedDocumentChangesNothingAndNoLaterTextIsTaken) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"document type declaration", ConfigFile("remote_doctype.xml")},
        {"duplicate attribute",
         "<config><IDs AdmobBanner=\"abcdefgh\" AdmobBanner=\"hgfedcba\"/></config>"},
        {"two roots", "<config/><config/>"},
        {"text after the root", remote + "trailing text"},
        {"'<' in a value", Written(remote, "UnityAdID=\"7654321\"", "UnityAdID=\"76<54321\"")},
        {"undeclared entity",
         Written(remote, "AdMobAppID=\"app-remote\"", "AdMobAppID=\"app&nbsp;remote\"")},
        {"not well-formed", remote.substr(0, remote.size() / 2)},
        {"empty text", ""},
    };
    const std::vector<Outcome> outcomes = RemoteOutcomes(remote);
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        Fresh();
        EXPECT_FALSE(OmbrexAds::setDataObj(text));
        ExpectAll(outcomes, false);
        EXPECT_TRUE(OmbrexAds::isDataRead);
        EXPECT_FALSE(OmbrexAds::xmlObj.has_value());
        EXPECT_EQ(LogLinesWith("VEY SDK::Configuration not parsed: ").size(), 1u);

        EXPECT_TRUE(OmbrexAds::setDataObj(remote));
        ExpectAll(outcomes, false);
    }
}

TEST_F(OmbrexAdsReadersTest, DocumentWithoutIdsElementReadsNothingAndIsNoFailure) {
    const std::vector<Outcome> outcomes = RemoteOutcomes(remote);
    for (const std::string& text :
         {std::string("<config/>"),
          std::string("<config><ids AdmobBanner=\"abcdefgh\"/></config>")}) {
        SCOPED_TRACE(text);
        Fresh();
        AdIDs::StartAppID = "kept from the local copy";
        OmbrexAds::init(text);
        EXPECT_TRUE(OmbrexAds::ombrexAdsSdk_initialized);
        // Zero elements read, then the networks are initialised with what stands.
        EXPECT_EQ(PrefText(PrefKeys::kStartAppID), "kept from the local copy");
        AdIDs::StartAppID.clear();
        for (const Outcome& outcome : outcomes) {
            if (outcome.label != "preference StartAppID") {
                EXPECT_EQ(outcome.read(), outcome.initial) << outcome.label;
            }
        }
        EXPECT_EQ(
            LogLinesWith("VEY SDK::Configuration: root element <config> holds no IDs element"),
            (std::vector<std::string>{"VEY SDK::Configuration: root element <config> holds "
                                      "no IDs element; nothing read"}));

        std::string url = "unchanged";
        EXPECT_TRUE(ReadLocal(text, url));
        EXPECT_EQ(url, "unchanged");
        for (const Outcome& outcome : LocalOutcomes(local, &url)) {
            if (outcome.label != "xmlURL (start screen)") {
                EXPECT_EQ(outcome.read(), outcome.initial) << outcome.label;
            }
        }
    }
}

TEST_F(OmbrexAdsReadersTest, AttributeWrittenEmptyIsAValueAndReadingGoesOn) {
    for (const FieldOf& plain : kPlainFields) {
        SCOPED_TRACE(plain.attribute);
        for (const bool remoteReader : {true, false}) {
            SCOPED_TRACE(remoteReader ? "remote reader" : "local reader");
            Fresh();
            std::string url;
            if (remoteReader) {
                ASSERT_TRUE(OmbrexAds::setDataObj(EditAttribute(remote, plain.attribute, "")));
                url = OmbrexAds::xmlURL;
            } else {
                ASSERT_TRUE(ReadLocal(EditAttribute(local, plain.attribute, ""), url));
            }
            EXPECT_EQ(*plain.field, "");
            EXPECT_TRUE(AdIDs::HasValue(*plain.field));
            // The attributes after it were read as well, up to the last.
            EXPECT_EQ(AdIDs::_SnapAndroidAppID.empty(), plain.attribute == "SnapAndroidAppID");
            EXPECT_EQ(url, FixtureValue(remoteReader ? remote : local, "xmlURL"));
            if (remoteReader && IsSwitchWithPreference(plain.attribute)) {
                EXPECT_EQ(PrefInt(plain.attribute), "0");
            }
        }
    }
}

TEST_F(OmbrexAdsReadersTest, LocalReaderSetsItsFieldsFromACompleteDocument) {
    // Declared before the outcomes because the first of them keeps a pointer to it and reads it
    // again at each check.
    std::string url;
    const std::vector<Outcome> outcomes = LocalOutcomes(local, &url);
    for (const Outcome& outcome : outcomes) {
        EXPECT_NE(outcome.initial, outcome.complete) << "the fixture must change " << outcome.label;
    }
    EXPECT_TRUE(ReadLocal(local, url));
    ExpectAll(outcomes, true);
}

TEST_F(OmbrexAdsReadersTest, LocalReaderStopsAtAMissingRequiredAttributeAndSkipsOptionalOnes) {
    std::string url;
    const std::vector<Outcome> outcomes = LocalOutcomes(local, &url);
    for (const std::string& attribute : Attributes(outcomes)) {
        SCOPED_TRACE(attribute);
        Fresh();
        // Fresh resets static state but not this local string. Left uncleared, a case in which the
        // reader never wrote it would still pass on the value from the case before.
        url.clear();
        const bool required = IsIn(kLocalRequired, attribute);
        EXPECT_EQ(ReadLocal(EditAttribute(local, attribute, std::nullopt), url), !required);
        ExpectOutcomesWithout(outcomes, attribute, required);
        const std::vector<std::string> errors = LogLinesWith("required attribute");
        // Stops the test on a wrong count, so `errors[0]` below is reached only when there is an
        // entry.
        ASSERT_EQ(errors.size(), required ? 1u : 0u);
        if (required) {
            EXPECT_EQ(errors[0],
                      "Local configuration: IDs element 1 (line 2) lacks the required "
                      "attribute \"" +
                          attribute + "\"; reading stopped");
        }
    }
}

TEST_F(OmbrexAdsReadersTest, LocalReaderTakesPlainTextsAndLeavesTheRemoteOnlyState) {
    // A document carrying every attribute: the local reader takes only its own, undecoded.
    std::string url;
    ASSERT_TRUE(ReadLocal(remote, url));
    // The address goes to the caller's string; `OmbrexAds::xmlURL` belongs to the remote reader
    // and is expected to stay empty in the loop below.
    EXPECT_EQ(url, "http://127.0.0.1:8765/remote_next.xml");
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "banner-remote");
    EXPECT_EQ(AdIDs::EnableDelayForbuttonsOnDialogs, "1");
    for (std::string* untouched :
         {&AdIDs::AdmobBannerID, &AdIDs::AdmobInterID, &AdIDs::LeadboltAppTrackerID,
          &AdIDs::HeyZapPublisherKey, &AdIDs::GoogleAnalyticsID, &AdIDs::StartAppID,
          &OmbrexAds::CrossPromoPackages, &OmbrexAds::PackageA, &OmbrexAds::xmlURL}) {
        EXPECT_EQ(*untouched, "");
    }
    // True is the starting value. The remote reader would have turned it off with this same
    // document, so it shows that "BackFillEnabled" was passed over.
    EXPECT_TRUE(OmbrexAds::isBackFilledEnabled);
    EXPECT_EQ(OmbrexAds::getaddsurlpackage(), "");
    // The switch text reached its AdIDs field above, but only the remote reader turns it into a
    // stored preference.
    EXPECT_EQ(PrefInt(PrefKeys::kEnableDelayForbuttonsOnDialogs), "absent");
    EXPECT_EQ(PrefInt(PrefKeys::kEnableDelayForLevelSelectionLoadingPanel), "absent");
    EXPECT_EQ(PrefText(PrefKeys::kStartAppID), "absent");

    // Plain means plain: a short text is taken as it stands.
    Fresh();
    ASSERT_TRUE(ReadLocal(EditAttribute(local, "_bannerAdUnitId", "ab"), url));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "ab");
}

TEST_F(OmbrexAdsReadersTest, SampleLocalCopyReadsAsTheStartScreenSeesIt) {
    std::string url;
    ASSERT_TRUE(ReadLocal(ConfigFile("sample_config.xml"), url));
    EXPECT_EQ(url, "http://127.0.0.1:8765/remote_config.xml");
    EXPECT_EQ(AdIDs::UnityAdID, "1234567");
    // Numbers and switches are kept as text in AdIDs, so this compares with "2.5" and not with a
    // floating-point value.
    EXPECT_EQ(AdIDs::LoadingWaitTimeOnGameStart, "2.5");
    EXPECT_EQ(AdIDs::ShowBigBannerOnGameStart, "1");
    EXPECT_EQ(AdIDs::_interstitialOnSelectionId, "inter-sel-local-0001");
    EXPECT_EQ(AdIDs::_SnapAndroidAppID, "snap-local-0001");
    // The sample carries none of the optional AdColony identifiers.
    EXPECT_EQ(AdIDs::_AdcolonyAppID_Android, "");
    // The read above succeeded without these attributes, and their fields keep the empty starting
    // text.
    EXPECT_EQ(AdIDs::_AdcolonyRewardedVideoID, "");
}

}  // namespace
}  // namespace ombrex_test
