#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"
#include "kit/ads/AnalyticsSdk.h"

/// The start screen's timing and the ad SDK's start-up. The screen moves on to the next build
/// index after the configured wait once the SDK reports initialised, at once when offline,
/// and at the latest after 31 seconds of game time.
class NativeAdScene : public engine::Behaviour {
  public:
    /// Longest stay on the start screen, in seconds of game time.
    static constexpr float kTimeLimit = 31.0F;
    /// The wait when LoadingWaitTimeOnGameStart is unset or not a number.
    static constexpr double kDefaultWaitSeconds = 6.0;

    /// True until the SDK start-up has run once in this process.
    static bool isPluginsLoaded;

    bool adsAlreadyShown = false;
    engine::ObjectRef MiniAdIcon1;
    float time = 0;
    /// Carries AdSdkManager and the two network-configuration components.
    engine::ObjectRef sdkManagerObject;

    /// Enabled on the start screen once the local copy has been read (the loading panel of
    /// the notice): fixes the placements' identifiers at once, as the GUI pass of that frame
    /// would have done, so a download finishing before this screen's first pass cannot
    /// replace them.
    void OnEnabled() override;
    void Update() override;
    void OnGui() override;

    void showHideMiniAdIcon();
    /// Runs ConfigureAdUnits the first time in the process.
    void initialization();
    /// Configures and starts the SDK, loads the network plug-ins and listens for its
    /// "initialised" notification.
    void ConfigureAdUnits();
    /// Preloads every placement, asks the analytics SDK to check its dependencies (collection
    /// is enabled when the check completes), then starts delay17seconds.
    void OnSdkInitializedEvent(const std::string& adUnitId);
    /// The configured wait, then the standard banner and the next scene.
    engine::TimedSequence delay17seconds();

    /// LoadingWaitTimeOnGameStart as seconds: a whole decimal number (a leading sign
    /// included), else 6.
    static double LoadingWaitSeconds(const std::string& text);

    static void Register();
    static void ResetForTests();

  private:
    bool IsStartScreen() const;
    engine::TimedSequence EnableAnalyticsWhenChecked(
        std::shared_ptr<const AnalyticsSdk::DependencyCheck> check);
    void LoadNextScene();
};
