#pragma once

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/TypeInfo.h"

namespace engine {

/// Runs `fn`, one callback of `c`; what it throws is reported as that callback's error and
/// goes no further, so one faulty component does not stop the frame.
template <class Fn>
void SafeCall(Component& c, Fn&& fn, const char* callback) {
    try {
        fn();
    } catch (...) {
        ReportCallbackError(std::current_exception(), c.Type().name, callback);
    }
}

}  // namespace engine
