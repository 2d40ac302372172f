/*
 * Registers the two download results as handlers callable by name; both are pure virtual, so a
 * call reaches the derived class's override.
 */
#include "game/ads/VEYNetworkHandlerDelegate.h"

#include "engine/core/TypeRegistry.h"

namespace VeyAdSdk {

void VEYNetworkHandlerDelegate::Register() {
    engine::TypeRegistry::Register<VEYNetworkHandlerDelegate>("VeyAdSdk::VEYNetworkHandlerDelegate")
        .Handler("NetworkCallFailure", &VEYNetworkHandlerDelegate::NetworkCallFailure)
        .Handler("NetworkCallSuccess", &VEYNetworkHandlerDelegate::NetworkCallSuccess);
}

}  // namespace VeyAdSdk
