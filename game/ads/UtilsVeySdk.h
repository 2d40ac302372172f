#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/XmlDocument.h"

namespace VeyAdSdk {

/// The advertising SDK's small helpers: its own debug log, the network check, store links and
/// the configuration document's parse.
class UtilsVeySdk {
  public:
    /// When false, Log writes nothing. The start-up turns it off for this build.
    static bool isDebugOn;

    /// Writes `msg` to the engine's debug log, only when isDebugOn is true.
    static void Log(const std::string& msg);
    /// True when the network is reachable by carrier data or by local area network.
    static bool isInternetConnected();
    /// The store page of the app `packageId`, as the store's own link scheme. The identifier is
    /// appended as given; the link opener takes the result as one argument.
    static std::string StorePageLink(std::string_view packageId);
    /// Parses `text`; when it parses, `document` becomes it and `root` its root element. When it
    /// does not, both stay as they were, `error` says why and the result is false.
    static bool ReplaceDocument(const std::string& text,
                                std::optional<engine::XmlDocument>& document,
                                std::optional<engine::XmlDocument::Element>& root,
                                std::string& error);

    /// Preference key of the flag that the app was rated.
    static std::string appRateKey;

    // The SDK's preference accessors; the game itself does not call them.
    /// Preference int `name` == 1.
    static bool getBooleanValue(const std::string& name);
    /// Stores 1 or 0 under `name`.
    static void setBooleanValue(const std::string& name, bool value);
    /// Preference text `name`, "" when unset.
    static std::string getStringValue(const std::string& name);
    static void setStringValue(const std::string& name, const std::string& value);
    /// Preference int `name`, 0 when unset.
    static int32_t getIntValue(const std::string& name);
    static void setIntValue(const std::string& name, int32_t value);
    /// The identifier stored as a preference text under `adName`.
    static std::string getAdID(const std::string& adName);
    static void setAdID(const std::string& adName, const std::string& id);
    /// Preference int under appRateKey == 1.
    static bool isRated();
    /// Stores 1 under appRateKey.
    static void setRating();

    static void Register();
    static void ResetForTests();
};

}  // namespace VeyAdSdk
