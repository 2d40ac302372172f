#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/AsyncOperation.h"

/// The analytics SDK as the game sees it: a dependency check that completes on a later frame
/// with a status, and the switch that enables collection. Two real implementations:
/// SimulatedAnalyticsSdk (desktop, headless, tests) and the phone build's bridge to the
/// published SDK. Nothing here reports a failure to the caller. Main thread only.
class AnalyticsSdk {
  public:
    /// What the dependency check found; the names follow the published SDK's statuses.
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdateRequired,
        UnavailableOther
    };

    /// A dependency check in progress. A sequence waits on it (engine::WaitForRequest); it is
    /// never done in the frame in which it was asked.
    class DependencyCheck : public engine::AsyncOperation {
      public:
        /// Absent until the check is done.
        virtual std::optional<DependencyStatus> Status() const = 0;
    };

    virtual ~AnalyticsSdk() = default;

    /// The installed SDK; a SimulatedAnalyticsSdk until something else is installed.
    static AnalyticsSdk& Current();
    /// Installs `sdk` as the current one; nullptr puts a fresh SimulatedAnalyticsSdk back.
    static void Install(std::unique_ptr<AnalyticsSdk> sdk);
    /// Registers the reset that puts a fresh simulated SDK back (tests, scenario restarts).
    static void Register();

    /// Starts checking (and, on the phone, fixing) what the SDK depends on.
    virtual std::shared_ptr<const DependencyCheck> CheckDependencies() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;

    /// Trace and setting texts: "available", "unavailable_disabled", ... "unavailable_other".
    static const char* StatusName(DependencyStatus status);
    /// The status named `name` (as StatusName gives it), or nothing.
    static std::optional<DependencyStatus> StatusFromName(std::string_view name);
};
