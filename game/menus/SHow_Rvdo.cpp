#include "game/menus/SHow_Rvdo.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/AdPlacements.h"
#include "kit/ads/AdMediationSdk.h"

void SHow_Rvdo::Show_video() {
    // Shown through the SDK itself, so the wrapper's copy of the identifier is read first.
    const std::string& unit = AdPlacements::Id(AdPlacements::_VideoOnRewardId);
    AdMediationSdk::Current().ShowRewardedVideo(unit, "");
    AdPlacements::loadRewardedVideo(unit);
}

void SHow_Rvdo::Register() {
    engine::TypeRegistry::Register<SHow_Rvdo>("SHow_Rvdo")
        .Handler("Show_video", &SHow_Rvdo::Show_video);
}
