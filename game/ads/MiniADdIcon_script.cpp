/*
 * Names the entry that the shared MiniAdIcon code loads here.
 */
#include "game/ads/MiniADdIcon_script.h"

#include "game/ads/OmbrexAds.h"

std::string MiniADdIcon_script::Slot() {
    return VeyAdSdk::OmbrexAds::getaddsurlpackage();
}
