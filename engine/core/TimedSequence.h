#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

/// What a suspended sequence waits for. Every wait ends at the earliest in the
/// frame after the one in which it began.
struct SequenceWait {
    enum class Kind { Frame, GameSeconds, RealSeconds, Until, Request };
    Kind kind = Kind::Frame;
    double seconds = 0;
    std::function<bool()> condition;
    std::shared_ptr<const AsyncOperation> request;
};

/// A routine that runs in steps across frames: a C++20 coroutine whose
/// `co_await`s are the waits below. Start it with Behaviour::StartSequence;
/// it runs at once until its first wait.
///
///     TimedSequence Insrt_OFF() {
///         co_await WaitSeconds(5);
///         Instruction_Panel->SetActive(false);
///     }
class [[nodiscard]] TimedSequence {
  public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;

        TimedSequence get_return_object() {
            return TimedSequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    TimedSequence(TimedSequence&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    TimedSequence& operator=(TimedSequence&& other) noexcept {
        if (this != &other) {
            if (coroutine)
                coroutine.destroy();
            coroutine = std::exchange(other.coroutine, {});
        }
        return *this;
    }
    ~TimedSequence() {
        if (coroutine)
            coroutine.destroy();
    }

    /// Hands the coroutine to the scheduler.
    CoroutineHandle Release() { return std::exchange(coroutine, {}); }

  private:
    explicit TimedSequence(CoroutineHandle handle) : coroutine(handle) {}
    CoroutineHandle coroutine;
};

namespace detail {
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::CoroutineHandle handle) {
        handle.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time: stops while the time scale is 0, stretches below 1.
inline detail::WaitAwaiter WaitSeconds(double seconds) {
    return {{SequenceWait::Kind::GameSeconds, seconds, {}, {}}};
}
/// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(double seconds) {
    return {{SequenceWait::Kind::RealSeconds, seconds, {}, {}}};
}
/// Waits until the next frame.
inline detail::WaitAwaiter WaitFrame() {
    return {{SequenceWait::Kind::Frame, 0, {}, {}}};
}
/// Waits until `condition` holds, checked once per frame from the next frame on.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{SequenceWait::Kind::Until, 0, std::move(condition), {}}};
}
/// Waits until `request` is done.
inline detail::WaitAwaiter WaitForRequest(std::shared_ptr<const AsyncOperation> request) {
    return {{SequenceWait::Kind::Request, 0, {}, std::move(request)}};
}

}  // namespace engine
