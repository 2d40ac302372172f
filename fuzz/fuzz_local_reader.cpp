// The local configuration reader over any document.
#include "engine/services/XmlDocument.h"
#include "fuzz/FuzzSetup.h"
#include "game/ads/AdIDs.h"
#include "game/ads/OmbrexAds.h"

// Both ad classes are reset before each input, so no input sees values left by an earlier one;
// text that yields no document is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOnce();
    FuzzReset();
    VeyAdSdk::AdIDs::ResetForTests();
    VeyAdSdk::OmbrexAds::ResetForTests();
    auto document = engine::XmlDocument::Parse(FuzzText(data, size));
    if (document) {
        std::string remoteAddress;
        VeyAdSdk::OmbrexAds::ReadLocalIDs(document->Root(), remoteAddress);
    }
    return 0;
}
