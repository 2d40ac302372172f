#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

/// The mediation SDK's configuration of its first mediated video network: an application
/// identifier and a list of zone identifiers per platform. Sits on the SDK manager's object;
/// the start screen fills the Android values from the configuration before the SDK starts.
class AdColonyNetworkConfiguration : public engine::Behaviour {
  public:
    std::string androidAppId;
    std::vector<std::string> androidZoneIds;
    std::string iosAppId;
    std::vector<std::string> iosZoneIds;

    static void Register();
};
