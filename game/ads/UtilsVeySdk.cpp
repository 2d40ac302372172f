/*
 * Static helpers for the advertising code: a switchable log, a network check, store links, an XML
 * document swap and typed access to stored preferences. The boolean, identifier and rating
 * accessors are layers over the int and text preferences, so they share one key space and a name
 * used by one is visible to the others. The only state held here is the log switch and the name of
 * the rating key; Register exposes both to the type registry.
 */
#include "game/ads/UtilsVeySdk.h"

#include <utility>

#include "engine/core/TypeRegistry.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"

namespace VeyAdSdk {

namespace {

constexpr std::string_view kStorePagePrefix = "market://details?id=";

}  // namespace

bool UtilsVeySdk::isDebugOn = false;
std::string UtilsVeySdk::appRateKey = "VEYAppRatedOrNot";

void UtilsVeySdk::Log(const std::string& msg) {
    if (isDebugOn)
        engine::DebugLog::Log(msg);
}

bool UtilsVeySdk::isInternetConnected() {
    // Every state other than NotReachable counts as connected; it does not show that a particular
    // server answers.
    return engine::Application::Reachability() != engine::NetworkReachability::NotReachable;
}

std::string UtilsVeySdk::StorePageLink(std::string_view packageId) {
    std::string link(kStorePagePrefix);
    link += packageId;
    return link;
}

bool UtilsVeySdk::ReplaceDocument(const std::string& text,
                                  std::optional<engine::XmlDocument>& document,
                                  std::optional<engine::XmlDocument::Element>& root,
                                  std::string& error) {
    // Parsed into a local first, so a failure returns before either output is touched.
    std::optional<engine::XmlDocument> parsed = engine::XmlDocument::Parse(text, &error);
    if (!parsed)
        return false;
    // The old root points into the old document, so it goes first.
    root.reset();
    document = std::move(parsed);
    // Taken from `document` after the move, so that the root belongs to the stored document and
    // not to the moved-from local.
    root = document->Root();
    return true;
}

bool UtilsVeySdk::getBooleanValue(const std::string& name) {
    // Exactly 1 is true: an unset name reads as 0, and a stored 2 is false as well.
    return engine::PrefStore::GetInt(name, 0) == 1;
}

void UtilsVeySdk::setBooleanValue(const std::string& name, bool value) {
    engine::PrefStore::SetInt(name, value ? 1 : 0);
}

std::string UtilsVeySdk::getStringValue(const std::string& name) {
    return engine::PrefStore::GetString(name, "");
}

void UtilsVeySdk::setStringValue(const std::string& name, const std::string& value) {
    engine::PrefStore::SetString(name, value);
}

int32_t UtilsVeySdk::getIntValue(const std::string& name) {
    return engine::PrefStore::GetInt(name, 0);
}

void UtilsVeySdk::setIntValue(const std::string& name, int32_t value) {
    engine::PrefStore::SetInt(name, value);
}

std::string UtilsVeySdk::getAdID(const std::string& adName) {
    return getStringValue(adName);
}

void UtilsVeySdk::setAdID(const std::string& adName, const std::string& id) {
    setStringValue(adName, id);
}

bool UtilsVeySdk::isRated() {
    // The key is looked up at each call, so changing appRateKey moves this test and setRating to
    // another preference together.
    return getBooleanValue(appRateKey);
}

void UtilsVeySdk::setRating() {
    setBooleanValue(appRateKey, true);
}

void UtilsVeySdk::Register() {
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::UtilsVeySdk.isDebugOn", &isDebugOn);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::UtilsVeySdk.appRateKey", &appRateKey);
    engine::TypeRegistry::RegisterReset("VeyAdSdk::UtilsVeySdk", &ResetForTests);
}

// Repeats the initial values from the definitions above; change both places together.
void UtilsVeySdk::ResetForTests() {
    isDebugOn = false;
    appRateKey = "VEYAppRatedOrNot";
}

}  // namespace VeyAdSdk
