#include "game/menus/SHow_Rvdo.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/AdPlacements.h"
#include "kit/ads/AdMediationSdk.h"

void SHow_Rvdo::Show_video() {
    // The wrapper's identifiers are read directly here, so it must have copied them first.
    AdPlacements::EnsureInitialised();
    AdMediationSdk::Current().ShowRewardedVideo(AdPlacements::_VideoOnRewardId, "");
    AdPlacements::loadRewardedVideo(AdPlacements::_VideoOnRewardId);
}

void SHow_Rvdo::Register() {
    engine::TypeRegistry::Register<SHow_Rvdo>("SHow_Rvdo")
        .Handler("Show_video", &SHow_Rvdo::Show_video);
}
