/*
 * Answers analytics calls locally: the dependency status comes from a setting, while a collection
 * flag and a check counter are kept for queries. The setting is read at the moment a check is
 * asked, and the answer is frozen into a small polled object. That object withholds the status
 * until the frame moves on, so callers have to wait as they would for an asynchronous SDK.
 */
#include "kit/ads/SimulatedAnalyticsSdk.h"

#include <optional>
#include <string>

#include "engine/core/EngineErrors.h"
#include "engine/core/World.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"

namespace {

using DependencyStatus = AnalyticsSdk::DependencyStatus;

// Done once the world that asked has moved to a later frame (or is gone).
class NextFrameCheck final : public AnalyticsSdk::DependencyCheck {
  public:
    explicit NextFrameCheck(DependencyStatus status)
        : status(status),
          world(engine::World::CurrentOrNull()),
          frame(world ? world->Frame() : 0) {}

    bool IsDone() const override {
        // Asked in frame 7, the check is pending through frame 7 and done from frame 8. The stored
        // world is only compared, never dereferenced, because it may be gone by now; with no
        // current world the check is done at once.
        const engine::World* now = engine::World::CurrentOrNull();
        return now != world || !now || now->Frame() > frame;
    }

    std::optional<DependencyStatus> Status() const override {
        return IsDone() ? std::optional<DependencyStatus>(status) : std::nullopt;
    }

  private:
    DependencyStatus status;
    // Has to stay declared before `frame`, whose initialiser reads it.
    const engine::World* world;
    long frame;
};

}  // namespace

SimulatedAnalyticsSdk* SimulatedAnalyticsSdk::Installed() {
    return dynamic_cast<SimulatedAnalyticsSdk*>(&AnalyticsSdk::Current());
}

AnalyticsSdk::DependencyStatus SimulatedAnalyticsSdk::StatusSetting() {
    std::optional<nlohmann::json> value = engine::Settings::Get(kDependencyStatusKey);
    if (!value)
        return DependencyStatus::Available;
    // A value that is not a string and a string that names no status both fall through to the
    // report below.
    if (value->is_string()) {
        if (std::optional<DependencyStatus> status = StatusFromName(value->get<std::string>()))
            return *status;
    }
    if (!reportedSetting) {
        reportedSetting = true;
        engine::ReportEngineError("setting \"" + std::string(kDependencyStatusKey) + "\" is " +
                                  value->dump() +
                                  ", not a dependency status (\"available\", "
                                  "\"unavailable_missing\", ...); using \"available\"");
    }
    return DependencyStatus::Available;
}

std::shared_ptr<const AnalyticsSdk::DependencyCheck> SimulatedAnalyticsSdk::CheckDependencies() {
    engine::Trace::Record("sdk", {{"call", "analytics_check"}});
    ++checks;
    return std::make_shared<NextFrameCheck>(StatusSetting());
}

void SimulatedAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    engine::Trace::Record("sdk", {{"call", "analytics_enable"}, {"enabled", enabled}});
    collectionEnabled = enabled;
}
