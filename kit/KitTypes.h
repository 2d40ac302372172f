#pragma once

/// Registers the kit's component types (and the engine's) with the type registry.
void RegisterKitTypes();
