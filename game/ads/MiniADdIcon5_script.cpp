/*
 * Tells the shared MiniAdIcon code which entry this class shows.
 */
#include "game/ads/MiniADdIcon5_script.h"

#include "game/ads/OmbrexAds.h"

std::string MiniADdIcon5_script::Slot() {
    return VeyAdSdk::OmbrexAds::getaddsurlpackage5();
}
