#pragma once

#include "storage/database.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace lumivale::server {

// Changes that arrive while a write is running are committed together in the next transaction, each
// in a savepoint of its own: one commit then serves many requests, and a change that throws undoes
// only itself. The thread that finds no batch running leads the next one; the others wait for it.
class GroupCommit {
public:
    using Change = std::function<void(Connection&)>;
    using AfterCommit = std::function<void()>;

    // `order` is held from each batch's transaction until its after-commit steps are done, so what
    // they send leaves in commit order, also among writers that take `order` themselves.
    GroupCommit(Database& database, std::mutex& order);

    // Runs `change` in a batch and, once the batch is committed, `afterCommit` (in batch order).
    // Rethrows what `change`, or the commit, threw.
    void run(const Change& change, const AfterCommit& afterCommit = {});

private:
    struct Job {
        const Change& change;
        const AfterCommit& afterCommit;
        std::exception_ptr error{};
        bool done = false;
    };

    void lead(std::deque<Job*>& batch);

    Database& m_database;
    std::mutex& m_order;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::deque<Job*> m_waiting;
    bool m_leading = false;
};

} // namespace lumivale::server
