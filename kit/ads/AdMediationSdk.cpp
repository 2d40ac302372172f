#include "kit/ads/AdMediationSdk.h"

#include "engine/core/TypeRegistry.h"
#include "kit/ads/SimulatedAdSdk.h"
#include "kit/ads/SimulatedAdViews.h"

namespace {

std::unique_ptr<AdMediationSdk>& InstalledSdk() {
    // A function-local static is built on first call, so it can be used during start-up whatever
    // the order of other statics.
    static std::unique_ptr<AdMediationSdk> sdk;
    return sdk;
}

}  // namespace

AdMediationSdk& AdMediationSdk::Current() {
    std::unique_ptr<AdMediationSdk>& sdk = InstalledSdk();
    if (!sdk)
        sdk = std::make_unique<SimulatedAdSdk>();
    return *sdk;
}

// Assigning destroys the previous SDK with its listeners and loaded ads, so a reference obtained
// from Current before this call must not be used afterwards.
void AdMediationSdk::Install(std::unique_ptr<AdMediationSdk> sdk) {
    InstalledSdk() = sdk ? std::move(sdk) : std::make_unique<SimulatedAdSdk>();
}

void AdMediationSdk::Register() {
    // A restarted run is a new process to the SDK: nothing loaded, not initialised.
    engine::TypeRegistry::RegisterReset("AdMediationSdk", [] { Install(nullptr); });
    // What it shows reaches a window through the engine's overlay views.
    engine::OverlayViews::Install(&SimulatedAdViews::Instance());
}

const char* AdMediationSdk::PositionName(AdPosition position) {
    switch (position) {
        case AdPosition::TopLeft:
            return "top_left";
        case AdPosition::TopCenter:
            return "top_center";
        case AdPosition::TopRight:
            return "top_right";
        case AdPosition::Centered:
            return "centered";
        case AdPosition::BottomLeft:
            return "bottom_left";
        case AdPosition::BottomCenter:
            return "bottom_center";
        case AdPosition::BottomRight:
            return "bottom_right";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

const char* AdMediationSdk::SizeName(MaxAdSize size) {
    switch (size) {
        case MaxAdSize::Width320Height50:
            return "320x50";
        case MaxAdSize::Width300Height250:
            return "300x250";
    }
    return "unknown";
}
