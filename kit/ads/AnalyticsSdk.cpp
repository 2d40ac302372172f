/*
 * Keeps the one installed analytics SDK and translates dependency statuses to and from text.
 * Current and Install share an owning slot that falls back to a simulated SDK, and both
 * translations read the same table.
 */
#include "kit/ads/AnalyticsSdk.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/TypeRegistry.h"
#include "kit/ads/SimulatedAnalyticsSdk.h"

namespace {

using Status = AnalyticsSdk::DependencyStatus;

// One row per status, read in both directions. The array size is fixed at 8, so a new status needs
// a row here and a larger size; without a row StatusName gives "unknown" for it.
constexpr std::array<std::pair<Status, const char*>, 8> kStatusNames = {{
    {Status::Available, "available"},
    {Status::UnavailableDisabled, "unavailable_disabled"},
    {Status::UnavailableInvalid, "unavailable_invalid"},
    {Status::UnavailableMissing, "unavailable_missing"},
    {Status::UnavailablePermission, "unavailable_permission"},
    {Status::UnavailableUpdating, "unavailable_updating"},
    {Status::UnavailableUpdateRequired, "unavailable_update_required"},
    {Status::UnavailableOther, "unavailable_other"},
}};

std::unique_ptr<AnalyticsSdk>& InstalledSdk() {
    static std::unique_ptr<AnalyticsSdk> sdk;
    return sdk;
}

}  // namespace

AnalyticsSdk& AnalyticsSdk::Current() {
    std::unique_ptr<AnalyticsSdk>& sdk = InstalledSdk();
    if (!sdk)
        sdk = std::make_unique<SimulatedAnalyticsSdk>();
    return *sdk;
}

// The old SDK is destroyed here, which ends the life of references taken from Current earlier.
void AnalyticsSdk::Install(std::unique_ptr<AnalyticsSdk> sdk) {
    InstalledSdk() = sdk ? std::move(sdk) : std::make_unique<SimulatedAnalyticsSdk>();
}

void AnalyticsSdk::Register() {
    // A restarted run is a new process to the SDK: nothing checked, collection off.
    engine::TypeRegistry::RegisterReset("AnalyticsSdk", [] { Install(nullptr); });
}

const char* AnalyticsSdk::StatusName(DependencyStatus status) {
    for (const auto& [value, name] : kStatusNames) {
        if (value == status)
            return name;
    }
    return "unknown";
}

// The match is exact and case-sensitive: "available" gives Available, while "Available" and
// "unknown" give nothing.
std::optional<AnalyticsSdk::DependencyStatus> AnalyticsSdk::StatusFromName(std::string_view name) {
    for (const auto& [value, text] : kStatusNames) {
        if (name == text)
            return value;
    }
    return std::nullopt;
}
