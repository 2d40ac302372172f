#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace engine {

/// The threads that run web transfers: at most kThreads at once, the rest wait in order of
/// posting. Started on first use; at process exit running transfers are told to stop and
/// the threads are joined, so none outlives the libraries it uses.
class WebWorkers {
  public:
    static constexpr std::size_t kThreads = 4;
    /// Jobs that may wait for a thread; Post refuses more.
    static constexpr std::size_t kMaxQueued = 64;

    /// A job gets the flag that turns true when the process is ending; it should then end
    /// its work early.
    using Job = std::function<void(const std::atomic<bool>& stopping)>;

    /// Queues `job`; false (and the job dropped) when kMaxQueued jobs already wait.
    static bool Post(Job job);
    /// Jobs queued or running.
    static std::size_t InFlight();
};

}  // namespace engine
