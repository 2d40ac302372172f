#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"
#include "engine/services/WebRequest.h"
#include "engine/services/XmlDocument.h"
#include "game/ads/VEYNetworkHandlerDelegate.h"

namespace VeyAdSdk {

/// Downloads the remote configuration. Made on no scene object (World::CreateDetached); its
/// waiting sequence runs on the delegate, which receives at most one result per download and
/// is then forgotten.
class NetworkHandler : public engine::Behaviour {
  public:
    NetworkHandler() = default;
    explicit NetworkHandler(VEYNetworkHandlerDelegate* delegate) : networkDelegate(delegate) {}

    std::string url;
    engine::Ref<VEYNetworkHandlerDelegate> networkDelegate;
    std::string filePath;
    std::string package;

    // Declared for the SDK's surface; nothing reads them.
    static std::string dataObj;
    static std::string xmlURL;
    static std::optional<engine::XmlDocument::Element> xmlObj;

    /// The write-only property: the value is ignored, writing starts a download of
    /// GameStartScript::xmlURL.
    void SetPackage(const std::string& value);

    /// Starts the GET of `url` and the waiting sequence on the delegate.
    void SendRequest();
    /// Waits for `request`, then hands its result to the delegate and forgets it.
    engine::TimedSequence WaitForRequest(std::shared_ptr<engine::WebRequest> request);
    /// Waits until `operation` reports done.
    static engine::TimedSequence UntilDone(std::shared_ptr<const engine::AsyncOperation> operation);

    /// Registers the type and installs the Package writer that OmbrexAds::setConfig uses.
    static void Register();
    static void ResetForTests();
};

}  // namespace VeyAdSdk
