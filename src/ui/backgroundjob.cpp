#include "ui/backgroundjob.h"

#include <QtConcurrent/QtConcurrentRun>

namespace vizaro {

void JobControl::progress(int done, int total) const {
    if (m_promise.future().progressMaximum() != total)
        m_promise.setProgressRange(0, total);
    m_promise.setProgressValue(done);
}

bool JobControl::isCancelled() const {
    return m_promise.isCanceled();
}

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    cancelAndWait();
}

bool BackgroundJob::launch(std::function<void(const JobControl&)> work, std::function<void()> done,
                           std::function<void(int, int)> progress) {
    if (m_running)
        return false;
    m_running = true;
    m_done = std::move(done);
    m_progress = std::move(progress);

    // A watcher of its own for each run: what a dropped run still had queued (its "finished",
    // its progress) goes with its watcher and never reaches a later run.
    auto* watcher = new QFutureWatcher<void>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] { finished(watcher); });
    connect(watcher, &QFutureWatcher<void>::progressValueChanged, this, [this, watcher](int value) {
        // The watcher also announces the empty range a run starts with: only the work's own
        // reports go on.
        const int total = watcher->progressMaximum();
        if (watcher == m_watcher && m_progress && total > 0)
            m_progress(value, total);
    });
    watcher->setFuture(QtConcurrent::run([work = std::move(work)](QPromise<void>& promise) {
        const JobControl control(promise);
        work(control);
    }));
    return true;
}

void BackgroundJob::cancel() {
    if (m_running)
        m_watcher->future().cancel();
}

void BackgroundJob::cancelAndWait() {
    if (!m_running)
        return;
    QFutureWatcher<void>* watcher = std::exchange(m_watcher, nullptr);
    m_running = false;
    m_done = nullptr;
    m_progress = nullptr;
    watcher->disconnect(this);
    QFuture<void> future = watcher->future();
    future.cancel();
    future.waitForFinished();
    delete watcher;
}

void BackgroundJob::finished(QFutureWatcher<void>* watcher) {
    watcher->deleteLater();
    if (watcher != m_watcher)
        return;
    m_watcher = nullptr;
    m_running = false;
    m_progress = nullptr;
    // Taken out first: `done` may start the next run.
    std::function<void()> done = std::exchange(m_done, nullptr);
    if (done)
        done();
}

} // namespace vizaro
