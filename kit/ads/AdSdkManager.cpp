/*
 * Passes the world's real time to the SDK each frame, asking Current anew so a replacement is
 * picked up.
 */
#include "kit/ads/AdSdkManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void AdSdkManager::Update() {
    AdMediationSdk::Current().Tick(GetWorld().RealTime());
}

void AdSdkManager::Register() {
    engine::TypeRegistry::Register<AdSdkManager>("AdSdkManager")
        .Field("adUnitId", &AdSdkManager::adUnitId);
}
