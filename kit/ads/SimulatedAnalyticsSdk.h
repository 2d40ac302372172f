#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "kit/ads/AnalyticsSdk.h"

/// The analytics SDK of desktop, headless and test runs. A dependency check is done on the
/// frame after the one in which it was asked, with the status that the setting
/// "analytics_dependency_status" names (a StatusName text; "available" when unset).
/// Every call is recorded in the trace as kind "sdk": {"call": "analytics_check"} and
/// {"call": "analytics_enable", "enabled": ...}.
class SimulatedAnalyticsSdk : public AnalyticsSdk {
  public:
    static constexpr std::string_view kDependencyStatusKey = "analytics_dependency_status";

    /// The installed SDK when it is the simulated one, else null.
    static SimulatedAnalyticsSdk* Installed();

    std::shared_ptr<const DependencyCheck> CheckDependencies() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;

    // --- queries (tests) ---------------------------------------------------

    bool IsCollectionEnabled() const { return collectionEnabled; }
    int32_t CheckCount() const { return checks; }

  private:
    /// The status setting; an unknown text is reported once and reads as "available".
    DependencyStatus StatusSetting();

    bool collectionEnabled = false;
    int32_t checks = 0;
    bool reportedSetting = false;
};
