/*
 * Registers the component and binds its four fields to text names. The names are separate strings,
 * so renaming a member does not change its registered name.
 */
#include "kit/ads/AdColonyNetworkConfiguration.h"

#include "engine/core/TypeRegistry.h"

void AdColonyNetworkConfiguration::Register() {
    engine::TypeRegistry::Register<AdColonyNetworkConfiguration>("AdColonyNetworkConfiguration")
        .Field("androidAppId", &AdColonyNetworkConfiguration::androidAppId)
        .Field("androidZoneIds", &AdColonyNetworkConfiguration::androidZoneIds)
        .Field("iosAppId", &AdColonyNetworkConfiguration::iosAppId)
        .Field("iosZoneIds", &AdColonyNetworkConfiguration::iosZoneIds);
}
