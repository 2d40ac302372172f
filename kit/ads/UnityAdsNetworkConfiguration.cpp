/*
 * Registers the two game identifiers under their field names, so that the type registry can reach
 * them by name.
 */
#include "kit/ads/UnityAdsNetworkConfiguration.h"

#include "engine/core/TypeRegistry.h"

void UnityAdsNetworkConfiguration::Register() {
    engine::TypeRegistry::Register<UnityAdsNetworkConfiguration>("UnityAdsNetworkConfiguration")
        .Field("androidGameId", &UnityAdsNetworkConfiguration::androidGameId)
        .Field("iosGameId", &UnityAdsNetworkConfiguration::iosGameId);
}
