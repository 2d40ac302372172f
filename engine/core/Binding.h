#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/HandlerArg.h"

namespace engine {

/// A control binding from scene data: call `method` (with `arg`, if any) on a
/// component, or on a scene object (SetActive), when the control fires.
struct Binding {
    Handle target;
    bool targetIsObject = false;
    std::string method;
    HandlerArg arg;

    /// Calls the bound handler; a target that is gone does nothing.
    void Invoke() const;
};

}  // namespace engine
