/*
 * Each caller queues a job that lives on its own stack, then either sleeps or leads: the leader
 * takes the whole queue, runs it without holding m_mutex, and marks the jobs done under it again.
 * Jobs only borrow the caller's functions, so run must not leave before its job is done.
 */
#include "storage/group_commit.h"

namespace lumivale::server {

GroupCommit::GroupCommit(Database& database, std::mutex& order)
    : m_database(database)
    , m_order(order) {}

void GroupCommit::run(const Change& change, const AfterCommit& afterCommit) {
    Job job{change, afterCommit};
    std::unique_lock lock(m_mutex);
    m_waiting.push_back(&job);
    while (!job.done) {
        if (m_leading) {
            m_finished.wait(lock);
            continue;
        }
        m_leading = true;
        // The exchange leaves an empty queue, where jobs that arrive during the write collect for
        // the next leader.
        auto batch = std::exchange(m_waiting, {});
        lock.unlock();
        lead(batch);
        lock.lock();
        // Once the lock is released, a waiter may return and destroy its job, so the batch must
        // not be touched after that.
        for (Job* finished : batch)
            finished->done = true;
        m_leading = false;
        m_finished.notify_all();
    }
    if (job.error)
        std::rethrow_exception(job.error);
}

void GroupCommit::lead(std::deque<Job*>& batch) {
    const std::scoped_lock order(m_order);
    try {
        m_database.transaction([&](Connection& connection) {
            for (Job* job : batch) {
                // Kept prepared: parsing these three texts cost more than running them.
                connection.prepare("SAVEPOINT one_change")->exec();
                try {
                    job->change(connection);
                    connection.prepare("RELEASE one_change")->exec();
                } catch (...) {
                    job->error = std::current_exception();
                    // ROLLBACK TO undoes the change but keeps the savepoint open; RELEASE closes
                    // it before the next job uses the name again.
                    connection.prepare("ROLLBACK TO one_change")->exec();
                    connection.prepare("RELEASE one_change")->exec();
                }
            }
        });
    } catch (...) {
        // Without the commit, changes that had succeeded are lost too, so their callers get this
        // error; a job's own error is kept.
        for (Job* job : batch)
            if (!job->error)
                job->error = std::current_exception();
        return;
    }
    for (Job* job : batch) {
        if (job->error || !job->afterCommit)
            continue;
        try {
            job->afterCommit();
        } catch (...) {
            job->error = std::current_exception();
        }
    }
}

} // namespace lumivale::server
