/*
 * Connects this icon class to its own entry for MiniAdIcon.
 */
#include "game/ads/MiniADdIcon4_script.h"

#include "game/ads/OmbrexAds.h"

std::string MiniADdIcon4_script::Slot() {
    return VeyAdSdk::OmbrexAds::getaddsurlpackage4();
}
