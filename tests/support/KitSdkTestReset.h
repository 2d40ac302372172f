#pragma once

#include "engine/core/TypeRegistry.h"
#include "engine/services/Settings.h"
#include "engine/services/Trace.h"
#include "kit/KitTypes.h"

namespace engine::test {

/// What a test of one of the kit's simulated SDKs puts back before it installs that SDK:
/// the kit's types registered, the settings, every registered static and the trace.
inline void ResetKitSdkState() {
    RegisterKitTypes();
    Settings::ResetForTests();
    TypeRegistry::ResetStatics();
    Trace::Clear();
}

/// What such a test leaves behind: the settings and statics it may have changed.
inline void ClearKitSdkState() {
    Settings::ResetForTests();
    TypeRegistry::ResetStatics();
}

}  // namespace engine::test
