#pragma once

#include <cstdint>
#include <string>

namespace VeyAdSdk {

/// The advertising SDK's small helpers: its own debug log and the network check.
class UtilsVeySdk {
  public:
    /// When false, Log writes nothing. The start-up turns it off for this build.
    static bool isDebugOn;

    /// Writes `msg` to the engine's debug log, only when isDebugOn is true.
    static void Log(const std::string& msg);
    /// True when the network is reachable by carrier data or by local area network.
    static bool isInternetConnected();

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
