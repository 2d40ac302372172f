/*
 * Supplies the configuration entry that MiniAdIcon polls for this icon class.
 */
#include "game/ads/MiniADdIcon2_script.h"

#include "game/ads/OmbrexAds.h"

std::string MiniADdIcon2_script::Slot() {
    return VeyAdSdk::OmbrexAds::getaddsurlpackage2();
}
