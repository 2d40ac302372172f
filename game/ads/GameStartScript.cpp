/*
 * Collects the application identifier and page links, then loads the local configuration that
 * leads to the remote one. Start fills the static fields and the preference store, creates the
 * downloader and starts a sequence that reads and decrypts the local copy. From temp_parsingxml
 * on, the work is synchronous: ParseJson replaces the parsed document, and getIDs reads it and
 * passes the downloader to OmbrexAds::setConfig. The two NetworkCall methods end the path by
 * calling OmbrexAds::init, with or without downloaded text. The parsed state is static, so a later
 * parse replaces an earlier one, and networkobj has to exist before getIDs runs.
 */
#include "game/ads/GameStartScript.h"

#include <utility>
#include <variant>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Settings.h"
#include "engine/services/WebFetch.h"
#include "game/ads/AdIDs.h"
#include "game/ads/OmbrexAds.h"
#include "game/ads/StringCipher.h"
#include "game/ads/UtilsVeySdk.h"
#include "game/state/PrefKeys.h"

namespace {

// The local copy lives in this folder of the read-only data folder.
constexpr std::string_view kStreamingFolder = "streaming";

// The decrypted text, "" when it does not decrypt; the reason is logged with the file's name
// (never the passphrase), so a wrong build setting is easy to tell from a damaged file.
std::string DecryptLocalCopy(const std::string& text, const std::string& where) {
    std::variant<std::string, StringCipher::Error> plain =
        StringCipher::DecryptOrError(text, VeyAdSdk::AdIDs::Cipher_Passwords);
    if (auto* error = std::get_if<StringCipher::Error>(&plain)) {
        engine::DebugLog::Log("Local configuration " + where +
                              " does not decrypt: " + error->message);
        // Neither caller tests for this: the empty text goes on to temp_parsingxml and replaces
        // dataObj like any other.
        return "";
    }
    return std::get<std::string>(std::move(plain));
}

}  // namespace

std::string GameStartScript::BundleIdentifier;
std::string GameStartScript::PrivacyPolicy;
std::string GameStartScript::MoreApps;
std::string GameStartScript::dataObj;
std::optional<engine::XmlDocument::Element> GameStartScript::xmlObj;
std::string GameStartScript::xmlURL;
std::unique_ptr<VeyAdSdk::NetworkHandler> GameStartScript::networkobj;
std::optional<engine::XmlDocument> GameStartScript::document;

void GameStartScript::Start() {
    using engine::Settings;
    BundleIdentifier = engine::Application::Identifier();
    const std::string fileName = BundleIdentifier + ".xml";
    // An identifier of "com.example.game" gives "streaming/com.example.game.xml" below the data
    // folder.
    filePath = (engine::Application::DataFolder() / kStreamingFolder / fileName).string();
    PrivacyPolicy = Settings::GetString(Settings::kPrivacyPolicyUrl);
    MoreApps = Settings::GetString(Settings::kMoreAppsUrl);
    networkobj = GetWorld().CreateDetached<VeyAdSdk::NetworkHandler>();
    // Set before any sequence starts, because a successful parse hands this downloader to
    // setConfig and its result has to find its way back here.
    networkobj->networkDelegate = this;
    engine::PrefStore::SetString(PrefKeys::kBundleIdentifier, BundleIdentifier);
    engine::PrefStore::SetString(PrefKeys::kPrivacyPolicy, PrivacyPolicy);
    engine::PrefStore::SetString(PrefKeys::kMoreApps, MoreApps);
    // The fields and preferences above are refreshed even when the SDK is already initialised;
    // only the reading of the local copy is skipped.
    if (VeyAdSdk::OmbrexAds::ombrexAdsSdk_initialized)
        return;
    // The identifier names a file: it must not lead out of the folder.
    if (!engine::Application::IsPlainFileName(fileName)) {
        engine::DebugLog::Log("Local configuration: the application identifier \"" +
                              BundleIdentifier + "\" is not a plain file name; nothing read");
        return;
    }
    if (engine::Application::IsAndroid())
        StartSequence(userDetailsXmlPath1());
    else
        userDetailsXmlPath();
}

engine::TimedSequence GameStartScript::userDetailsXmlPath1() {
    std::shared_ptr<engine::WebRequest> request = engine::WebFetch::Get(filePath);
    // Error() and Text() are looked at only after this wait, once the request has finished.
    co_await engine::WaitForRequest(request);
    if (std::optional<std::string> error = request->Error()) {
        engine::DebugLog::Log("file error." + *error);
        co_return;
    }
    engine::DebugLog::Log("inside else statement");
    const std::string plain = DecryptLocalCopy(request->Text(), filePath);
    engine::DebugLog::Log("before parsing");
    temp_parsingxml(plain);
}

void GameStartScript::userDetailsXmlPath() {
    const std::string pattern = std::string(kStreamingFolder) + "/*.*";
    for (const std::string& file : engine::Application::ListDataFiles(pattern)) {
        // "streaming/a.xml" becomes "a.xml". Without a slash, rfind gives npos, and npos + 1 wraps
        // to 0, which keeps the whole string.
        const std::string name = file.substr(file.rfind('/') + 1);
        // This is a substring match, so several files can pass; each gets its own sequence, and
        // each one that decrypts and parses replaces the shared state.
        if (name.find(BundleIdentifier) != std::string::npos)
            StartSequence(LoadFile(file));
    }
}

// The path is taken by value so that the coroutine keeps its own copy: the caller's loop has moved
// on by the time the wait ends.
engine::TimedSequence GameStartScript::LoadFile(std::string file) {
    const std::string name = file.substr(file.rfind('/') + 1);
    if (name.find("meta") != std::string::npos)
        co_return;
    const std::string fullName = (engine::Application::DataFolder() / file).string();
    engine::DebugLog::Log("full name" + fullName);
    std::shared_ptr<engine::WebRequest> request = engine::WebFetch::Get(fullName);
    co_await engine::WaitForRequest(request);
    std::string error;
    // The text and the success test come from this direct read; the request above only decides
    // when it happens.
    std::optional<std::string> text = engine::Application::ReadDataFile(file, &error);
    if (!text) {
        engine::DebugLog::Log("Local configuration " + fullName + " not read: " + error);
        co_return;
    }
    temp_parsingxml(DecryptLocalCopy(*text, fullName));
}

// A failed download still initialises the ads, just without remote data.
void GameStartScript::NetworkCallFailure(const std::string& /*errorMsg*/) {
    VeyAdSdk::OmbrexAds::init();
}

void GameStartScript::NetworkCallSuccess(const std::string& data) {
    VeyAdSdk::OmbrexAds::init(data);
}

bool GameStartScript::temp_parsingxml(const std::string& text) {
    dataObj = text;
    return ParseJson();
}

bool GameStartScript::ParseJson() {
    std::string error;
    // The document and its root element are handed over together, so that xmlObj is replaced along
    // with the document it belongs to.
    if (!VeyAdSdk::UtilsVeySdk::ReplaceDocument(dataObj, document, xmlObj, error)) {
        engine::DebugLog::Log("Local configuration not parsed: " + error);
        return false;
    }
    return getIDs();
}

bool GameStartScript::getIDs() {
    // getIDs is public and can be called before the first parse, when there is no root yet.
    if (!xmlObj)
        return false;
    if (!VeyAdSdk::OmbrexAds::ReadLocalIDs(*xmlObj, xmlURL))
        return false;
    engine::Application::SetKeepScreenAwake(true);
    // Reached only after the local identifiers were read. The static networkobj keeps ownership;
    // setConfig receives a plain pointer.
    VeyAdSdk::OmbrexAds::setConfig(false, BundleIdentifier, "canyon freight hauler", "1",
                                   networkobj.get(),
                                   VeyAdSdk::OmbrexAds::ScreenOrientation_Landscape);
    return true;
}

void GameStartScript::Register() {
    using engine::TypeRegistry;
    TypeRegistry::Register<GameStartScript>("GameStartScript")
        .Base<VeyAdSdk::VEYNetworkHandlerDelegate>()
        .Field("filePath", &GameStartScript::filePath)
        .Field("url", &GameStartScript::url);
    TypeRegistry::RegisterStatic("GameStartScript.BundleIdentifier", &BundleIdentifier);
    TypeRegistry::RegisterStatic("GameStartScript.PrivacyPolicy", &PrivacyPolicy);
    TypeRegistry::RegisterStatic("GameStartScript.MoreApps", &MoreApps);
    TypeRegistry::RegisterStatic("GameStartScript.dataObj", &dataObj);
    TypeRegistry::RegisterStatic("GameStartScript.xmlURL", &xmlURL);
    TypeRegistry::RegisterReset("GameStartScript", &ResetForTests);
}

// Clears the statics only; filePath and url belong to each object.
void GameStartScript::ResetForTests() {
    BundleIdentifier.clear();
    PrivacyPolicy.clear();
    MoreApps.clear();
    dataObj.clear();
    xmlObj.reset();
    document.reset();
    xmlURL.clear();
    networkobj.reset();
}
