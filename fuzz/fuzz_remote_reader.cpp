// The remote configuration reader over any text (a download).
#include "fuzz/FuzzSetup.h"
#include "game/ads/AdIDs.h"
#include "game/ads/OmbrexAds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOnce();
    FuzzReset();
    VeyAdSdk::AdIDs::ResetForTests();
    VeyAdSdk::OmbrexAds::ResetForTests();
    VeyAdSdk::OmbrexAds::temp_parsingxml(FuzzText(data, size));
    return 0;
}
