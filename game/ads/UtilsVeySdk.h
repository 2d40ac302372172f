#pragma once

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

    static void Register();
    static void ResetForTests();
};

}  // namespace VeyAdSdk
