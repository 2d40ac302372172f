#pragma once

namespace engine {

/// Registers every engine component type with the type registry.
void RegisterEngineTypes();

}  // namespace engine
