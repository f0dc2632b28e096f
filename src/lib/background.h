#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

// Runs `work` on the thread pool and hands its result to `done` on `context`'s thread,
// unless `context` is gone by then.
template <typename Work, typename Done> void runInBackground(QObject* context, Work work, Done done) {
    QThreadPool::globalInstance()->start(
        [guard = QPointer<QObject>(context), work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            if (!guard)
                return;
            QMetaObject::invokeMethod(
                guard.data(),
                [result = std::move(result), done = std::move(done)]() mutable { done(std::move(result)); },
                Qt::QueuedConnection);
        });
}
