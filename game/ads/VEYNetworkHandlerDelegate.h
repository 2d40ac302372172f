#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace VeyAdSdk {

/// Receives the result of a configuration download; the downloader also runs its waiting
/// sequence on it, so leaving the delegate's scene drops a download still in flight.
class VEYNetworkHandlerDelegate : public engine::Behaviour {
  public:
    /// The download failed or returned no configuration.
    virtual void NetworkCallFailure(const std::string& errorMsg) = 0;
    /// The download returned the configuration text.
    virtual void NetworkCallSuccess(const std::string& data) = 0;

    static void Register();
};

}  // namespace VeyAdSdk
