/*
 * Runs posted jobs on a few threads that are started as load demands and kept until static
 * destruction ends them. Post and the worker loop share one queue, one mutex and the count of busy
 * threads; the loop lets go of the mutex only while it waits or runs a job.
 */
#include "engine/services/WebWorkers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

class Pool {
  public:
    ~Pool() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        // The mutex is already released here: a woken thread must take it to see the flag and
        // return, so joining under the lock would never end.
        wake.notify_all();
        for (std::thread& thread : threads) thread.join();
    }

    bool Post(WebWorkers::Job job) {
        {
            std::lock_guard lock(mutex);
            if (queue.size() >= WebWorkers::kMaxQueued)
                return false;
            // With 2 threads, 1 of them busy, and this job alone in the queue, 2 - 1 < 1 is false:
            // the idle thread takes it.
            queue.push_back(std::move(job));
            // One more thread while under the bound and every thread is busy.
            if (threads.size() < WebWorkers::kThreads && threads.size() - busy < queue.size())
                threads.emplace_back([this] { Run(); });
        }
        wake.notify_one();
        return true;
    }

    std::size_t InFlight() {
        std::lock_guard lock(mutex);
        return queue.size() + busy;
    }

  private:
    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            WebWorkers::Job job = std::move(queue.front());
            queue.pop_front();
            // Counted before the unlock, so InFlight misses no job between queue and run.
            ++busy;
            lock.unlock();
            job(stopping);
            job = nullptr;  // its captures go before the job counts as finished
            lock.lock();
            --busy;
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<WebWorkers::Job> queue;
    std::vector<std::thread> threads;
    std::size_t busy = 0;
    std::atomic<bool> stopping = false;  // read by running jobs
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

bool WebWorkers::Post(Job job) {
    return ThePool().Post(std::move(job));
}

std::size_t WebWorkers::InFlight() {
    return ThePool().InFlight();
}

}  // namespace engine
