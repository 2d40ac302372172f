/*
 * Supplies this icon class's entry, which MiniAdIcon::Update polls until non-empty.
 */
#include "game/ads/MiniADdIcon3_script.h"

#include "game/ads/OmbrexAds.h"

std::string MiniADdIcon3_script::Slot() {
    return VeyAdSdk::OmbrexAds::getaddsurlpackage3();
}
