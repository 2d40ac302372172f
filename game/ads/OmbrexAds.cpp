#include "game/ads/OmbrexAds.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/TextResources.h"
#include "game/ads/AdIDs.h"
#include "game/ads/ScrambleId.h"
#include "game/ads/UtilsVeySdk.h"
#include "game/state/PrefKeys.h"

namespace VeyAdSdk {
namespace {

using Element = engine::XmlDocument::Element;

// These open the log lines and tell which reader refused a document. The copy in the build is read
// by the first of them too, so its errors carry the remote label.
constexpr std::string_view kRemoteReader = "VEY SDK::Configuration";
constexpr std::string_view kLocalReader = "Local configuration";
// Sizes both package tables and the initial arrpackages; getaddsurlpackage to getaddsurlpackage5
// rely on the same five slots.
constexpr std::size_t kPackageCount = 5;

// Holds the address of a static string, not its value, so the table can be built before that
// string is constructed.
struct ScrambledAttribute {
    std::string_view name;
    std::string* field;
};

// Decoded by decryptID; read by the remote reader only, all required.
const std::array<ScrambledAttribute, 6> kScrambledAttributes = {{
    {"AdmobBanner", &AdIDs::AdmobBannerID},
    {"AdmobInter", &AdIDs::AdmobInterID},
    {"LeadboltAppTrackerID", &AdIDs::LeadboltAppTrackerID},
    {"HeyZapPublisherKey", &AdIDs::HeyZapPublisherKey},
    {"GoogleAnalyticsID", &AdIDs::GoogleAnalyticsID},
    {"StartApp", &AdIDs::StartAppID},
}};

// When an attribute is absent its field keeps the earlier value. An empty prefKey, the default,
// means the value is stored in no preference.
struct PlainAttribute {
    std::string_view name;
    std::string* field;
    bool required;  // the same for both readers
    // The remote reader also stores the switch as a preference int (1 only for "1").
    std::string_view prefKey = {};
};

// The attributes both readers take, in the order both take them (after "xmlURL" for the
// local reader; between the packages' two passes for the remote one).
const std::array<PlainAttribute, 26> kPlainAttributes = {{
    {"UnityAdID", &AdIDs::UnityAdID, true},
    {"ShowNewVersionDialog", &AdIDs::ShowNewVersionDialog, false},
    {"ShowMiniAdIconOnGameStart", &AdIDs::ShowMiniAdIconOnGameStart, false},
    {"LoadingWaitTimeOnGameStart", &AdIDs::LoadingWaitTimeOnGameStart, false},
    {"ForceDownloadNewGameOnCancelButtonClick", &AdIDs::ForceDownloadNewGameOnCancelButtonClick,
     false},
    {"EnableDelayForbuttonsOnDialogs", &AdIDs::EnableDelayForbuttonsOnDialogs, false,
     PrefKeys::kEnableDelayForbuttonsOnDialogs},
    {"EnableDelayForLevelSelectionLoadingPanel", &AdIDs::EnableDelayForLevelSelectionLoadingPanel,
     false, PrefKeys::kEnableDelayForLevelSelectionLoadingPanel},
    {"ShowBigBannerOnGameStart", &AdIDs::ShowBigBannerOnGameStart, false},
    {"ShowBigBannerOnMainMenu", &AdIDs::ShowBigBannerOnMainMenu, false},
    {"AdMobAppID", &AdIDs::AdMobAppID, false},
    {"_bannerAdUnitId", &AdIDs::_bannerAdUnitId, true},
    {"_bannerAdUnit2Id", &AdIDs::_bannerAdUnit2Id, false},
    {"_BigBannerAdUnitId", &AdIDs::_BigBannerAdUnitId, true},
    {"_interstitialOnSelectionId", &AdIDs::_interstitialOnSelectionId, true},
    {"_interstitialOnGpEndId", &AdIDs::_interstitialOnGpEndId, true},
    {"_interstitialOnExit", &AdIDs::_interstitialOnExit, true},
    {"_VideoOnRewardId", &AdIDs::_VideoOnRewardId, true},
    {"_NativeAdID", &AdIDs::_NativeAdID, true},
    {"AdcolonyAppID_Android", &AdIDs::_AdcolonyAppID_Android, false},
    {"AdcolonyBannerID", &AdIDs::_AdcolonyBannerID, false},
    {"AdcolonyInterstitialID", &AdIDs::_AdcolonyInterstitialID, false},
    {"AdcolonyRewardedVideoID", &AdIDs::_AdcolonyRewardedVideoID, false},
    {"_LevelSelectionId", &AdIDs::_LevelSelectionId, false},
    {"_ModeSelectionId", &AdIDs::_ModeSelectionId, false},
    {"_SingleVSMultiplayerId", &AdIDs::_SingleVSMultiplayerId, false},
    {"SnapAndroidAppID", &AdIDs::_SnapAndroidAppID, false},
}};

// Paired by index with kPackageFields: the value of kPackageNames[i] goes to kPackageFields[i].
// The order also sets the sequence in CrossPromoPackages and arrpackages, so a change in one table
// needs the same change in the other.
const std::array<std::string_view, kPackageCount> kPackageNames = {
    "PackageA", "PackageB", "PackageC", "PackageD", "PackageE"};
const std::array<std::string*, kPackageCount> kPackageFields = {
    &OmbrexAds::PackageA, &OmbrexAds::PackageB, &OmbrexAds::PackageC, &OmbrexAds::PackageD,
    &OmbrexAds::PackageE};

// The "IDs" elements of `root`. None is a document with nothing to read, not an error; the
// line only says why no field changed.
std::vector<Element> IdsElements(const Element& root, std::string_view reader) {
    std::vector<Element> ids = root.Children("IDs");
    if (ids.empty()) {
        engine::DebugLog::Log(std::string(reader) + ": root element <" + root.Name() +
                              "> holds no IDs element; nothing read");
    }
    return ids;
}

// One "IDs" element being read; a missing required attribute is logged with where it is.
class IdsElement {
  public:
    IdsElement(const Element& element, std::size_t number, std::string_view reader)
        : element(element), number(number), reader(reader) {}

    // Only absence fails: a value that comes back empty passes.
    std::optional<std::string> Required(std::string_view name) const {
        std::optional<std::string> value = element.GetAttribute(name);
        if (!value) {
            engine::DebugLog::Log(std::string(reader) + ": IDs element " + std::to_string(number) +
                                  " (line " + std::to_string(element.Line()) +
                                  ") lacks the required attribute \"" + std::string(name) +
                                  "\"; reading stopped");
        }
        return value;
    }
    std::optional<std::string> Optional(std::string_view name) const {
        return element.GetAttribute(name);
    }

    // Reads one plain attribute into its field; false when a required one is missing.
    bool Read(const PlainAttribute& attribute, bool writePreference) const {
        std::optional<std::string> value =
            attribute.required ? Required(attribute.name) : Optional(attribute.name);
        if (!value)
            return !attribute.required;
        // An empty text is a value too: a switch written "" is off, not unset.
        AdIDs::Set(*attribute.field, *value);
        if (writePreference && !attribute.prefKey.empty())
            engine::PrefStore::SetInt(attribute.prefKey, *value == "1" ? 1 : 0);
        return true;
    }

  private:
    // A reference, so the caller's vector of elements has to outlive this object; both callers
    // hold it in a local variable.
    const Element& element;
    std::size_t number;
    std::string_view reader;
};

// Reads one remote "IDs" element in the document's attribute order; false where it stops.
bool ReadRemoteElement(const IdsElement& ids) {
    for (const ScrambledAttribute& attribute : kScrambledAttributes) {
        std::optional<std::string> value = ids.Required(attribute.name);
        if (!value)
            return false;
        AdIDs::Set(*attribute.field, OmbrexAds::decryptID(*value));
    }
    std::optional<std::string> backFill = ids.Required("BackFillEnabled");
    if (!backFill)
        return false;
    // The server writes "true" / "false"; any lower-case t counts.
    OmbrexAds::isBackFilledEnabled = backFill->find('t') != std::string::npos;

    // Written before the element's own "UnityAdID" is read: that identifier is the one in
    // force so far (the local copy's, or the previous element's).
    UtilsVeySdk::Log(
        "ADMOB BANNER ID: " + AdIDs::AdmobBannerID + "\nADMOB INTER ID: " + AdIDs::AdmobInterID +
        "\nLEADBOLT APP TRACKER ID: " + AdIDs::LeadboltAppTrackerID + "\nHEYZAP PUBLISHER KEY: " +
        AdIDs::HeyZapPublisherKey + "\nGoogle Analytics ID: " + AdIDs::GoogleAnalyticsID +
        "\nUnity Ad ID: " + AdIDs::UnityAdID + "\nStartApp Publisher Ad ID: " + AdIDs::StartAppID +
        "\nBackfilling is: " + (OmbrexAds::isBackFilledEnabled ? "True" : "False"));

    std::array<std::string, kPackageCount> packages;
    for (std::size_t i = 0; i < kPackageCount; ++i) {
        std::optional<std::string> value = ids.Required(kPackageNames[i]);
        if (!value)
            return false;
        packages[i] = std::move(*value);
    }
    OmbrexAds::CrossPromoPackages = packages[0];
    for (std::size_t i = 1; i < kPackageCount; ++i)
        OmbrexAds::CrossPromoPackages += "*" + packages[i];

    for (const PlainAttribute& attribute : kPlainAttributes) {
        if (!ids.Read(attribute, true))
            return false;
    }
    for (std::size_t i = 0; i < kPackageCount; ++i) {
        std::optional<std::string> value = ids.Required(kPackageNames[i]);
        if (!value)
            return false;
        *kPackageFields[i] = std::move(*value);
    }
    std::optional<std::string> url = ids.Required("xmlURL");
    if (!url)
        return false;
    OmbrexAds::xmlURL = std::move(*url);

    OmbrexAds::arrpackages.clear();
    for (const std::string* package : kPackageFields) OmbrexAds::arrpackages.push_back(*package);
    UtilsVeySdk::Log(OmbrexAds::CrossPromoPackages);
    return true;
}

std::string Slot(std::size_t index) {
    return index < OmbrexAds::arrpackages.size() ? OmbrexAds::arrpackages[index] : "";
}

}  // namespace

std::string OmbrexAds::VEY_SDK_Version = "Version 3.4 Updated on 30/9/2015";
void* OmbrexAds::exitClass = nullptr;
void* OmbrexAds::exitClassObject = nullptr;
void* OmbrexAds::veyPluginUtils = nullptr;
void* OmbrexAds::activityContext = nullptr;
std::string OmbrexAds::dataObj;
// Set once a text has been handed over or the local copy looked for; after that setDataObj and
// readDataLocally take nothing more until ResetForTests.
bool OmbrexAds::isDataRead = false;
std::string OmbrexAds::packageName;
std::vector<std::string> OmbrexAds::mAdData;
std::string OmbrexAds::PackageA;
std::string OmbrexAds::PackageB;
std::string OmbrexAds::PackageC;
std::string OmbrexAds::PackageD;
std::string OmbrexAds::PackageE;
std::string OmbrexAds::xmlURL;
std::vector<std::string> OmbrexAds::arrpackages(kPackageCount);
int32_t OmbrexAds::BannerTopLeftPosition = 1;
int32_t OmbrexAds::BannerTopRightPosition = 2;
int32_t OmbrexAds::BannerBottomLeftPosition = 3;
int32_t OmbrexAds::BannerBottomRightPosition = 4;
bool OmbrexAds::bannerInitialized = false;
// Set by setConfig while offline. init and setDataObj then do no reading yet still count as done;
// the next setConfig call works it out afresh.
bool OmbrexAds::HaltEverything = false;
bool OmbrexAds::isBackFilledEnabled = true;
void* OmbrexAds::androidJC = nullptr;
void* OmbrexAds::crossPromo_activity = nullptr;
void* OmbrexAds::crossPromoClass = nullptr;
std::string OmbrexAds::CrossPromoPackages;
int32_t OmbrexAds::ScreenOrientation_Landscape = 1;
int32_t OmbrexAds::ScreenOrientation_Portrait = 2;
int32_t OmbrexAds::Current_ScreenOrientation = 1;
bool OmbrexAds::ombrexAdsSdk_initialized = false;
std::optional<engine::XmlDocument::Element> OmbrexAds::xmlObj;
bool OmbrexAds::mLoadBannersbyDefault = false;
bool OmbrexAds::callInterAfterDataRead = false;
bool OmbrexAds::areAnalyticsInitialized = false;
std::string OmbrexAds::mFirstAdPlace;
std::string OmbrexAds::mFirstInterAdPlace;
// Not owned: whoever sets it has to clear it before the object goes away, since
// VideoAdRewardedEvent calls through it whenever it is not null.
IuserInIcentivizedCallback* OmbrexAds::callbackObj = nullptr;
OmbrexAds::PackageWriter OmbrexAds::packageWriter = nullptr;
// ParseJson hands it to ReplaceDocument together with xmlObj and ResetForTests drops both, so keep
// the pair in step.
std::optional<engine::XmlDocument> OmbrexAds::document;

void OmbrexAds::setConfig(bool debugMode, const std::string& mpackageName,
                          const std::string& AppName, const std::string& AppBundleVersion,
                          NetworkHandler* networkHandObj, int32_t screen_Orientation) {
    Current_ScreenOrientation = screen_Orientation;
    HaltEverything = !UtilsVeySdk::isInternetConnected();
    UtilsVeySdk::isDebugOn = debugMode;
    if (HaltEverything) {
        engine::DebugLog::Log("VEY SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    // Stored before the download starts, since readDataLocally uses it as the name of the fallback
    // copy. An offline call returns above and leaves the earlier name.
    packageName = mpackageName;
    if (networkHandObj) {
        if (packageWriter)
            packageWriter(*networkHandObj, packageName);
        else
            engine::ReportEngineError("OmbrexAds.setConfig: no downloader is installed");
    }
    AdIDs::AppName = AppName;
    AdIDs::AppBundleID = AppBundleVersion;
}

// An empty optional, unlike an empty string, asks for the copy in the build.
// ombrexAdsSdk_initialized is withheld only when a given text fails to read; a halted start and a
// fallback copy that fails still set it.
void OmbrexAds::init(const std::optional<std::string>& data) {
    if (!HaltEverything) {
        if (data) {
            // A text that did not read leaves the hand-over undone, as the start screen expects.
            if (!setDataObj(*data))
                return;
        } else {
            readDataLocally();
        }
    }
    ombrexAdsSdk_initialized = true;
}

bool OmbrexAds::setDataObj(const std::string& obj) {
    if (HaltEverything)
        return true;
    UtilsVeySdk::Log("Setting Data for Parsing.");
    if (isDataRead) {
        UtilsVeySdk::Log("Data Already Set...");
        return true;
    }
    dataObj = obj;
    // Set before the parse, so it says that a text was taken, not that it could be read.
    isDataRead = true;
    if (!ParseJson())
        return false;
    UtilsVeySdk::Log("Successfully Read::::");
    return true;
}

// Feeds the copy to setDataObj and so to the remote reader, not to ReadLocalIDs: the copy needs
// the scrambled identifiers, the packages and the other required attributes as well.
void OmbrexAds::readDataLocally() {
    if (isDataRead) {
        UtilsVeySdk::Log("Data Already Set");
        return;
    }
    UtilsVeySdk::Log("Error reading file from network: REading Locally");
    const std::string* text = engine::TextResources::Find(packageName);
    if (text && !text->empty()) {
        // A fallback copy that does not read has been logged; there is nothing behind it.
        const std::string copy = *text;
        setDataObj(copy);
    } else {
        UtilsVeySdk::Log(packageName + ".xml not found or not readable");
        engine::DebugLog::Log("VEY SDK::File not found: the fallback configuration \"" +
                              packageName + ".xml\" is not among the build's text resources");
    }
    // Also reached without a copy, so a text that arrives later is not taken.
    isDataRead = true;
}

// Reads XML, whatever the name suggests. dataObj has to be filled first, as it is the only input;
// getIDs then works on the root left in xmlObj.
bool OmbrexAds::ParseJson() {
    std::string error;
    if (!UtilsVeySdk::ReplaceDocument(dataObj, document, xmlObj, error)) {
        engine::DebugLog::Log(std::string(kRemoteReader) + " not parsed: " + error);
        return false;
    }
    return getIDs();
}

// Skips the HaltEverything and isDataRead checks and leaves both as they are, so it reads even
// offline and can be called repeatedly.
bool OmbrexAds::temp_parsingxml(const std::string& obj) {
    dataObj = obj;
    return ParseJson();
}

bool OmbrexAds::getIDs() {
    if (!xmlObj)
        return false;
    std::vector<Element> elements = IdsElements(*xmlObj, kRemoteReader);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!ReadRemoteElement(IdsElement(elements[i], i + 1, kRemoteReader)))
            return false;
    }
    InitializeAllAdNetworks();
    return true;
}

std::string OmbrexAds::decryptID(const std::string& val) {
    std::optional<std::string> decoded = ScrambleId(val);
    if (!decoded) {
        UtilsVeySdk::Log("Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return "";
    }
    return *decoded;
}

// Starts no network: it stores the decoded StartAppID as a preference, and getIDs calls it only
// after every IDs element has been read.
void OmbrexAds::InitializeAllAdNetworks() {
    engine::PrefStore::SetString(PrefKeys::kStartAppID, AdIDs::StartAppID);
}

void OmbrexAds::VideoAdRewardedEvent(int32_t /*amount*/) {
    if (!callbackObj) {
        UtilsVeySdk::Log("CallbackObj is Null..User will not be rewarded.");
        return;
    }
    callbackObj->incentivizeUsers();
    UtilsVeySdk::Log("The Video was successfully shown. User shall be rewarded.");
}

// Slots 0 to 4 follow the order PackageA to PackageE and are empty strings until a configuration
// has been read.
std::string OmbrexAds::getaddsurlpackage() {
    return Slot(0);
}
std::string OmbrexAds::getaddsurlpackage2() {
    return Slot(1);
}
std::string OmbrexAds::getaddsurlpackage3() {
    return Slot(2);
}
std::string OmbrexAds::getaddsurlpackage4() {
    return Slot(3);
}
std::string OmbrexAds::getaddsurlpackage5() {
    return Slot(4);
}

bool OmbrexAds::ReadLocalIDs(const engine::XmlDocument::Element& root, std::string& remoteAddress) {
    std::vector<Element> elements = IdsElements(root, kLocalReader);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        IdsElement ids(elements[i], i + 1, kLocalReader);
        std::optional<std::string> url = ids.Required("xmlURL");
        if (!url)
            return false;
        remoteAddress = std::move(*url);
        for (const PlainAttribute& attribute : kPlainAttributes) {
            if (!ids.Read(attribute, false))
                return false;
        }
    }
    return true;
}

// Lists for each attribute how the remote reader and then the local one treat it. Rules for table
// entries follow the tables by themselves, but "BackFillEnabled" and "xmlURL" are written out here
// and have to be kept in line with the readers. In all 6 + 1 + 5 + 26 + 1 = 39 rules.
std::vector<OmbrexAds::AttributeRule> OmbrexAds::AttributeRules() {
    constexpr AttributeUse R = AttributeUse::Required;
    constexpr AttributeUse O = AttributeUse::Optional;
    constexpr AttributeUse N = AttributeUse::NotRead;
    std::vector<AttributeRule> rules;
    for (const ScrambledAttribute& attribute : kScrambledAttributes)
        rules.push_back({attribute.name, R, N});
    rules.push_back({"BackFillEnabled", R, N});
    for (std::string_view package : kPackageNames) rules.push_back({package, R, N});
    for (const PlainAttribute& attribute : kPlainAttributes) {
        const AttributeUse use = attribute.required ? R : O;
        rules.push_back({attribute.name, use, use});
    }
    rules.push_back({"xmlURL", R, R});
    return rules;
}

// Strings, numbers, flags and string lists are registered; the raw pointers, the parsed document
// and packageWriter are not.
void OmbrexAds::Register() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.VEY_SDK_Version", &VEY_SDK_Version);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.dataObj", &dataObj);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.isDataRead", &isDataRead);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.packageName", &packageName);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.mAdData", &mAdData);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.PackageA", &PackageA);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.PackageB", &PackageB);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.PackageC", &PackageC);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.PackageD", &PackageD);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.PackageE", &PackageE);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.xmlURL", &xmlURL);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.arrpackages", &arrpackages);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.BannerTopLeftPosition",
                                 &BannerTopLeftPosition);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.BannerTopRightPosition",
                                 &BannerTopRightPosition);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.BannerBottomLeftPosition",
                                 &BannerBottomLeftPosition);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.BannerBottomRightPosition",
                                 &BannerBottomRightPosition);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.bannerInitialized", &bannerInitialized);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.HaltEverything", &HaltEverything);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.isBackFilledEnabled", &isBackFilledEnabled);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.CrossPromoPackages", &CrossPromoPackages);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.ScreenOrientation_Landscape",
                                 &ScreenOrientation_Landscape);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.ScreenOrientation_Portrait",
                                 &ScreenOrientation_Portrait);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.Current_ScreenOrientation",
                                 &Current_ScreenOrientation);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.ombrexAdsSdk_initialized",
                                 &ombrexAdsSdk_initialized);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.mLoadBannersbyDefault",
                                 &mLoadBannersbyDefault);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.callInterAfterDataRead",
                                 &callInterAfterDataRead);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.areAnalyticsInitialized",
                                 &areAnalyticsInitialized);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.mFirstAdPlace", &mFirstAdPlace);
    TypeRegistry::RegisterStatic("VeyAdSdk::OmbrexAds.mFirstInterAdPlace", &mFirstInterAdPlace);
    TypeRegistry::RegisterReset("VeyAdSdk::OmbrexAds", &ResetForTests);
}

// Repeats the initial values given above, so a static that is added or changes its default needs
// the same here. packageWriter is kept, because NetworkHandler::Register installs it, not a
// configuration; the AdIDs fields are not touched.
void OmbrexAds::ResetForTests() {
    VEY_SDK_Version = "Version 3.4 Updated on 30/9/2015";
    exitClass = nullptr;
    exitClassObject = nullptr;
    veyPluginUtils = nullptr;
    activityContext = nullptr;
    dataObj.clear();
    isDataRead = false;
    packageName.clear();
    mAdData.clear();
    for (std::string* package : kPackageFields) package->clear();
    xmlURL.clear();
    arrpackages.assign(kPackageCount, "");
    BannerTopLeftPosition = 1;
    BannerTopRightPosition = 2;
    BannerBottomLeftPosition = 3;
    BannerBottomRightPosition = 4;
    bannerInitialized = false;
    HaltEverything = false;
    isBackFilledEnabled = true;
    androidJC = nullptr;
    crossPromo_activity = nullptr;
    crossPromoClass = nullptr;
    CrossPromoPackages.clear();
    ScreenOrientation_Landscape = 1;
    ScreenOrientation_Portrait = 2;
    Current_ScreenOrientation = 1;
    ombrexAdsSdk_initialized = false;
    xmlObj.reset();
    document.reset();
    mLoadBannersbyDefault = false;
    callInterAfterDataRead = false;
    areAnalyticsInitialized = false;
    mFirstAdPlace.clear();
    mFirstInterAdPlace.clear();
    callbackObj = nullptr;
}

}  // namespace VeyAdSdk
