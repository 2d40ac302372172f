#include "game/ads/UtilsVeySdk.h"

#include "engine/core/TypeRegistry.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLog.h"

namespace VeyAdSdk {

bool UtilsVeySdk::isDebugOn = false;

void UtilsVeySdk::Log(const std::string& msg) {
    if (isDebugOn)
        engine::DebugLog::Log(msg);
}

bool UtilsVeySdk::isInternetConnected() {
    return engine::Application::Reachability() != engine::NetworkReachability::NotReachable;
}

void UtilsVeySdk::Register() {
    engine::TypeRegistry::RegisterStatic("VeyAdSdk::UtilsVeySdk.isDebugOn", &isDebugOn);
    engine::TypeRegistry::RegisterReset("VeyAdSdk::UtilsVeySdk", &ResetForTests);
}

void UtilsVeySdk::ResetForTests() {
    isDebugOn = false;
}

}  // namespace VeyAdSdk
