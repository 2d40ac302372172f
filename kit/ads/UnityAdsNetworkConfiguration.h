#pragma once

#include <string>

#include "engine/core/Behaviour.h"

/// The mediation SDK's configuration of its second mediated video network: a game
/// identifier per platform. Sits on the SDK manager's object.
class UnityAdsNetworkConfiguration : public engine::Behaviour {
  public:
    std::string androidGameId;
    std::string iosGameId;

    static void Register();
};
