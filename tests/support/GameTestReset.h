#pragma once

#include <filesystem>

#include "engine/core/EngineErrors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/services/DebugLog.h"
#include "engine/services/PrefStore.h"
#include "engine/services/Trace.h"

namespace engine::test {

/// What a game test puts back before it builds its world: every registered static, the
/// memory log and trace, the error count, input, and a store opened in `prefsFolder`.
inline void ResetGameProcessState(const std::filesystem::path& prefsFolder) {
    TypeRegistry::ResetStatics();
    DebugLog::Clear();
    Trace::Clear();
    ResetEngineErrorCount();
    Input::ResetForTests();
    PrefStore::ResetForTests();
    PrefStore::Open(prefsFolder);
}

}  // namespace engine::test
