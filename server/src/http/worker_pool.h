#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumivale::server {

// A few threads for slow work (password hashing) so it never runs on the I/O threads, with a bounded
// queue: when it is full the work is refused at once instead of piling up.
class WorkerPool {
public:
    WorkerPool(std::size_t threads, std::size_t maxQueued);
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False, and the task dropped, when the queue is full or the pool stopped.
    bool tryPost(std::function<void()> task);
    // Runs what is queued, then joins the threads.
    void stop();

private:
    void run();

    const std::size_t m_maxQueued;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace lumivale::server
