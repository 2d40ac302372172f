#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "kit/ads/AdMediationSdk.h"

/// The ad-mediation SDK's manager component: the scene object that carries it holds the ad
/// unit the SDK is started with, and its frame step is where the SDK's notifications reach
/// the game (on the main thread, as the phone SDK's manager delivers its native callbacks).
/// The start screen holds one; without a live manager no notification is delivered.
class AdSdkManager : public engine::Behaviour {
  public:
    std::string adUnitId;

    AdMediationSdk::SdkConfiguration SdkConfiguration() const { return {adUnitId}; }

    void Update() override;

    static void Register();
};
