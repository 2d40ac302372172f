#pragma once

namespace engine {

/// Something that finishes on a later frame (a web request). Sequences can
/// wait on it; while one does, headless runs pace frames to the wall clock.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

}  // namespace engine
