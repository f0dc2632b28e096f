/*
 * Runs posted tasks on a fixed set of threads sharing one queue, guarded by one mutex. Posting
 * adds at the back and wakes a thread; stopping sets a flag under the same lock, wakes them all
 * and joins them.
 */
#include "http/worker_pool.h"

#include <algorithm>

namespace lumivale::server {

WorkerPool::WorkerPool(std::size_t threads, std::size_t maxQueued)
    : m_maxQueued(maxQueued) {
    for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i)
        m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    stop();
}

bool WorkerPool::tryPost(std::function<void()> task) {
    {
        const std::scoped_lock lock(m_mutex);
        if (m_stopping || m_queue.size() >= m_maxQueued)
            return false;
        m_queue.push_back(std::move(task));
    }
    m_wake.notify_one();
    return true;
}

void WorkerPool::stop() {
    {
        const std::scoped_lock lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void WorkerPool::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Tested instead of m_stopping, so a stopping pool drains its queue first.
        if (m_queue.empty())
            return;
        auto task = std::move(m_queue.front());
        m_queue.pop_front();
        // Released while the task runs, so others can post or take work.
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace lumivale::server
