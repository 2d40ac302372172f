#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/XmlDocument.h"
#include "game/ads/IuserInIcentivizedCallback.h"

namespace VeyAdSdk {

class NetworkHandler;

/// The advertising SDK's static facade. The start screen configures it once (setConfig, which
/// starts the download of the remote configuration) and hands it the download result (init);
/// it parses that text, or the fallback copy compiled into the build, into AdIDs and its own
/// cross-promotion list. It also holds the local copy's reader, which the start screen runs
/// before setConfig.
///
/// The configuration document: any root element; its direct "IDs" children are read in order,
/// each overwriting what it sets (none: nothing is read). Switches are on only when exactly
/// "1"; an attribute written "" is a value like any other. A required attribute
/// that is missing ends the reading there, with a debug-log line naming the element and the
/// attribute; what was read before it stays.
class OmbrexAds {
  public:
    static std::string VEY_SDK_Version;
    // Handles of the native plug-in; this build has none.
    static void* exitClass;
    static void* exitClassObject;
    static void* veyPluginUtils;
    static void* activityContext;
    /// The configuration text handed over.
    static std::string dataObj;
    /// A configuration text was accepted; later ones are refused.
    static bool isDataRead;
    /// The application identifier; also the name of the fallback copy's text resource.
    static std::string packageName;
    static std::vector<std::string> mAdData;
    static std::string PackageA;
    static std::string PackageB;
    static std::string PackageC;
    static std::string PackageD;
    static std::string PackageE;
    /// The remote document's own "xmlURL".
    static std::string xmlURL;
    /// PackageA ... PackageE in order: always five slots.
    static std::vector<std::string> arrpackages;
    static int32_t BannerTopLeftPosition;
    static int32_t BannerTopRightPosition;
    static int32_t BannerBottomLeftPosition;
    static int32_t BannerBottomRightPosition;
    static bool bannerInitialized;
    /// setConfig found no network: no configuration is accepted for the rest of the run.
    static bool HaltEverything;
    static bool isBackFilledEnabled;
    static void* androidJC;
    static void* crossPromo_activity;
    static void* crossPromoClass;
    /// "PackageA" ... "PackageE" joined with "*".
    static std::string CrossPromoPackages;
    static int32_t ScreenOrientation_Landscape;
    static int32_t ScreenOrientation_Portrait;
    static int32_t Current_ScreenOrientation;
    /// A download result was handed over and read (init ran to its end).
    static bool ombrexAdsSdk_initialized;
    /// Root of the parsed configuration; nothing before the first parse.
    static std::optional<engine::XmlDocument::Element> xmlObj;
    static bool mLoadBannersbyDefault;
    static bool callInterAfterDataRead;
    static bool areAnalyticsInitialized;
    static std::string mFirstAdPlace;
    static std::string mFirstInterAdPlace;
    static IuserInIcentivizedCallback* callbackObj;

    /// How setConfig writes `networkHandObj.Package`, which starts the download. The
    /// downloader installs it when it registers; the written value is ignored.
    using PackageWriter = void (*)(NetworkHandler& networkHandObj, const std::string& value);
    static PackageWriter packageWriter;

    /// One-time configuration: decides HaltEverything from the network, sets the SDK's debug
    /// switch and, when online, records the package name, starts the download and records the
    /// application's name and version in AdIDs.
    static void setConfig(bool debugMode, const std::string& mpackageName,
                          const std::string& AppName, const std::string& AppBundleVersion,
                          NetworkHandler* networkHandObj, int32_t screen_Orientation);
    /// Hands over the download result: its text (an empty text counts), or nothing after a
    /// failed download, which reads the fallback copy. Sets ombrexAdsSdk_initialized unless
    /// the handed text could not be read whole.
    static void init(const std::optional<std::string>& data = std::nullopt);
    /// Accepts the first configuration text and parses it. False only when an accepted text
    /// could not be read whole (parse error or a missing required attribute).
    static bool setDataObj(const std::string& obj);
    /// Reads the fallback copy: the text resource named packageName.
    static void readDataLocally();
    /// Parses dataObj into xmlObj and runs getIDs. False when the text does not parse or
    /// getIDs stopped.
    static bool ParseJson();
    /// Sets dataObj and parses it, bypassing the flags.
    static bool temp_parsingxml(const std::string& obj);
    /// The remote reader over xmlObj. False when it stopped at a missing required attribute;
    /// then InitializeAllAdNetworks is not called. A root without "IDs" elements reads nothing
    /// and is not a failure.
    static bool getIDs();
    /// Decodes a scrambled identifier; "" (with an SDK log line) for 4 characters or fewer.
    static std::string decryptID(const std::string& val);
    /// Copies AdIDs::StartAppID to the preference text "StartAppID".
    static void InitializeAllAdNetworks();
    /// The rewarded-video hook; `amount` is not used.
    static void VideoAdRewardedEvent(int32_t amount);
    /// Slots 0 ... 4 of arrpackages ("" while empty).
    static std::string getaddsurlpackage();
    static std::string getaddsurlpackage2();
    static std::string getaddsurlpackage3();
    static std::string getaddsurlpackage4();
    static std::string getaddsurlpackage5();

    /// The local copy's reader: for each "IDs" child of `root`, takes the attributes the
    /// local copy carries, in its order ("xmlURL" into `xmlURL`, the rest into AdIDs; plain
    /// texts, no identifier decoding, no preferences). False when it stopped at a missing
    /// required attribute; a root without "IDs" elements reads nothing and is not a failure.
    static bool ReadLocalIDs(const engine::XmlDocument::Element& root, std::string& xmlURL);

    /// How a reader takes an attribute of an "IDs" element.
    enum class AttributeUse { Required, Optional, NotRead };
    struct AttributeRule {
        std::string_view name;
        AttributeUse remote;
        AttributeUse local;
    };
    /// Every attribute the readers know, in the order the remote reader takes them (the
    /// packages, which it takes twice, listed once at their first place).
    static std::vector<AttributeRule> AttributeRules();

    static void Register();
    static void ResetForTests();

  private:
    // Keeps xmlObj's document alive.
    static std::optional<engine::XmlDocument> document;
};

}  // namespace VeyAdSdk
