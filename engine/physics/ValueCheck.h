#pragma once

namespace engine {

class Component;

/// The check a physics setter runs on a number before it takes it.
class ValueCheck {
  public:
    /// True when `value` is finite and above 0, or exactly 0 with `allowZero`. Otherwise an
    /// engine error names `owner`'s type and object and `field`, and the setter keeps the old
    /// value.
    static bool Accepts(const Component& owner, const char* field, float value, bool allowZero);
};

}  // namespace engine
