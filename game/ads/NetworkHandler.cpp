/*
 * Fetches the remote ad configuration and reports the outcome to a delegate. A write through
 * SetPackage copies the address and calls SendRequest, which starts the request and hands
 * WaitForRequest to the delegate to run. That sequence then reports one success or failure and
 * lets go of the delegate, so a further download needs one to be set again first.
 */
#include "game/ads/NetworkHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DebugLog.h"
#include "engine/services/WebFetch.h"
#include "game/ads/GameStartScript.h"
#include "game/ads/OmbrexAds.h"
#include "game/ads/UtilsVeySdk.h"

namespace VeyAdSdk {

std::string NetworkHandler::dataObj;
std::string NetworkHandler::xmlURL;
std::optional<engine::XmlDocument::Element> NetworkHandler::xmlObj;

void NetworkHandler::SetPackage(const std::string& /*value*/) {
    url = GameStartScript::xmlURL;
    // Offline, the delegate hears nothing and stays set, so a later write can still start the
    // download.
    if (!UtilsVeySdk::isInternetConnected()) {
        engine::DebugLog::Log("Internet Not Available...");
        return;
    }
    SendRequest();
}

void NetworkHandler::SendRequest() {
    std::shared_ptr<engine::WebRequest> request = engine::WebFetch::Get(url);
    UtilsVeySdk::Log("URL is: " + url);
    VEYNetworkHandlerDelegate* delegate = networkDelegate.Get();
    if (!delegate) {
        // Nobody would receive the result; the request is dropped when it ends.
        engine::DebugLog::Log("NetworkHandler: no delegate for the download of " + url);
        return;
    }
    delegate->StartSequence(WaitForRequest(std::move(request)));
}

engine::TimedSequence NetworkHandler::WaitForRequest(std::shared_ptr<engine::WebRequest> request) {
    // The sequence lives on the delegate: it ends with it, and may outlive this handler only
    // if a new start screen replaced it, so it reaches this handler through a handle.
    const engine::Ref<NetworkHandler> self(this);
    co_await engine::WaitForRequest(request);
    NetworkHandler* handler = self.Get();
    if (!handler)
        co_return;
    VEYNetworkHandlerDelegate* delegate = handler->networkDelegate.Get();
    // Released before the callbacks: a SendRequest made from inside one finds no delegate, unless
    // another has been set, and its result is dropped.
    handler->networkDelegate = nullptr;
    if (!delegate)
        co_return;
    if (std::optional<std::string> error = request->Error()) {
        UtilsVeySdk::Log("WWW Error: " + *error);
        delegate->NetworkCallFailure(*error);
        co_return;
    }
    const std::string body = request->Text();
    // A reply without an error is still a failure when "site-info" occurs anywhere in its text.
    if (body.find("site-info") != std::string::npos) {
        UtilsVeySdk::Log("URL is: " + handler->url);
        delegate->NetworkCallFailure("No Ad File Found");
        co_return;
    }
    UtilsVeySdk::Log("WWW Ok!: " + body);
    delegate->NetworkCallSuccess(body);
}

engine::TimedSequence NetworkHandler::UntilDone(
    std::shared_ptr<const engine::AsyncOperation> operation) {
    co_await engine::WaitForRequest(std::move(operation));
}

void NetworkHandler::Register() {
    engine::TypeRegistry::Register<NetworkHandler>("VeyAdSdk::NetworkHandler")
        .Field("url", &NetworkHandler::url)
        .Field("networkDelegate", &NetworkHandler::networkDelegate)
        .Field("filePath", &NetworkHandler::filePath)
        .Field("package", &NetworkHandler::package);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::NetworkHandler.dataObj", &dataObj);
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::NetworkHandler.xmlURL", &xmlURL);
    engine::TypeRegistry::RegisterReset("VeyAdSdk::NetworkHandler", &ResetForTests);
    // OmbrexAds::setConfig reaches SetPackage through this hook; before Register has run, it
    // reports an engine error instead of downloading.
    OmbrexAds::packageWriter = [](NetworkHandler& handler, const std::string& value) {
        handler.SetPackage(value);
    };
}

// The writer installed in OmbrexAds stays, so setConfig can still start downloads after a reset.
void NetworkHandler::ResetForTests() {
    dataObj.clear();
    xmlURL.clear();
    xmlObj.reset();
}

}  // namespace VeyAdSdk
