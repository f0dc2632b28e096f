/*
 * Runs the work on a thread that sleeps on a condition variable, so destruction can cut the wait
 * short, then joins after any round in progress.
 */
#include "app/periodic_task.h"

#include "log/logger.h"

#include <exception>

namespace lumivale::server {

// The thread is the last member, so everything run() uses exists before it starts.
PeriodicTask::PeriodicTask(std::chrono::milliseconds interval, std::function<void()> work)
    : m_interval(interval)
    , m_work(std::move(work))
    , m_thread([this] { run(); }) {}

PeriodicTask::~PeriodicTask() {
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void PeriodicTask::run() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, m_interval, [this] { return m_stopping; })) {
        // Unlocked while working, so the destructor can set the flag meanwhile.
        lock.unlock();
        try {
            m_work();
        } catch (const std::exception& e) {
            logging::warn("periodic task failed: {}", e.what());
        }
        lock.lock();
    }
}

} // namespace lumivale::server
