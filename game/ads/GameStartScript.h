#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/TimedSequence.h"
#include "engine/services/XmlDocument.h"
#include "game/ads/NetworkHandler.h"
#include "game/ads/VEYNetworkHandlerDelegate.h"

/// The start screen's bootstrap: publishes the game's identity and page links, reads the
/// encrypted local configuration copy ("streaming/<application identifier>.xml" in the data
/// folder), and hands over to OmbrexAds, which downloads the remote copy through `networkobj`.
class GameStartScript : public VeyAdSdk::VEYNetworkHandlerDelegate {
  public:
    static std::string BundleIdentifier;
    static std::string PrivacyPolicy;
    static std::string MoreApps;
    /// The decrypted text of the local copy.
    static std::string dataObj;
    /// Root of the parsed local copy; nothing before the first parse.
    static std::optional<engine::XmlDocument::Element> xmlObj;
    /// Address of the remote configuration, from the local copy.
    static std::string xmlURL;
    /// The downloader made at start (on no scene object).
    static std::unique_ptr<VeyAdSdk::NetworkHandler> networkobj;

    /// Path of the local copy.
    std::string filePath;
    std::string url;

    void Start() override;
    void Update() override {}

    void NetworkCallFailure(const std::string& errorMsg) override;
    void NetworkCallSuccess(const std::string& data) override;

    /// Stores `text` in dataObj, parses it and runs getIDs. False when it did not parse or
    /// getIDs stopped.
    static bool temp_parsingxml(const std::string& text);
    /// Parses dataObj into xmlObj, then getIDs.
    static bool ParseJson();
    /// The local reader over xmlObj; at its end keeps the screen awake and calls
    /// OmbrexAds::setConfig, which starts the download. False when it stopped.
    static bool getIDs();

    /// Android: the local copy through WebFetch (it lies inside the package).
    engine::TimedSequence userDetailsXmlPath1();
    /// Other platforms: every file of the local copy's folder whose name holds the identifier.
    void userDetailsXmlPath();
    /// One such file ("streaming/<name>"); files whose name holds "meta" are skipped.
    engine::TimedSequence LoadFile(std::string file);

    static void Register();
    static void ResetForTests();

  private:
    static std::optional<engine::XmlDocument> document;
};
