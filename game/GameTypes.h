#pragma once

/// Registers the game's types, statics and enumerations (and, below them, the
/// kit's and the engine's) with the type registry.
void RegisterGameTypes();
