#pragma once

#include <string_view>

class SpawnPool;

/// Finds spawn pools of the current world by name. Pools are SpawnPool behaviours on
/// scene objects, so they go with their scene.
class PoolManager {
  public:
    /// The first live pool named `name`, or null.
    static SpawnPool* Find(std::string_view name);
    /// The pool named `name`; when the scene has none, a new root object of that name
    /// carrying one is made (pools are looked up by name only, the scene need not
    /// place them).
    static SpawnPool& Get(std::string_view name);
};
