#include "ui/backgroundjob.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vizaro {

namespace detail {

// The one call the work is waiting on, handed over to the window thread. Shared with the queued
// events that announce it, which may outlive the run.
struct WindowCalls {
    QObject* receiver = nullptr; // on the window thread; the queued runs go through it
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> pending;
    bool pendingDone = false;

    // On the window thread: runs the call the work waits on, if any.
    void runPending() {
        std::function<void()> call;
        {
            const std::lock_guard lock(mutex);
            if (!pending)
                return;
            call = std::exchange(pending, nullptr);
        }
        call();
        {
            const std::lock_guard lock(mutex);
            pendingDone = true;
        }
        changed.notify_all();
    }

    // On the window thread: waits at most `ms` for `finished`, running calls meanwhile.
    bool waitRunning(const QFuture<void>& future, int ms) {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            runPending();
            if (future.isFinished())
                return true;
            if (deadline.hasExpired())
                return false;
            // The work's end is not announced here: looked at again every 20 ms at most.
            const qint64 slice = deadline.isForever()
                                     ? qint64(20)
                                     : qBound(qint64(0), deadline.remainingTime(), qint64(20));
            std::unique_lock lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(slice), [&] { return bool(pending); });
        }
    }
};

} // namespace detail

JobControl::JobControl(QPromise<void>& promise, detail::WindowCalls& calls) : m_calls(calls) {
    progress = [&promise](int done, int total) {
        if (promise.future().progressMaximum() != total)
            promise.setProgressRange(0, total);
        promise.setProgressValue(done);
    };
    isCancelled = [&promise] { return promise.isCanceled(); };
}

void JobControl::onWindowThread(std::function<void()> call) const {
    detail::WindowCalls& calls = m_calls;
    {
        const std::lock_guard lock(calls.mutex);
        calls.pending = std::move(call);
        calls.pendingDone = false;
    }
    calls.changed.notify_all();
    // The window thread's event loop runs it; so does a wait for this run, whichever comes
    // first. `calls` outlives the run (the job waits for it before letting it go).
    QMetaObject::invokeMethod(
        calls.receiver, [&calls] { calls.runPending(); }, Qt::QueuedConnection);
    std::unique_lock lock(calls.mutex);
    calls.changed.wait(lock, [&] { return calls.pendingDone; });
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
    m_calls = std::make_shared<detail::WindowCalls>();
    m_calls->receiver = this;
    watcher->setFuture(
        QtConcurrent::run([work = std::move(work), calls = m_calls](QPromise<void>& promise) {
            const JobControl control(promise, *calls);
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
    m_calls->waitRunning(future, -1);
    delete watcher;
}

bool BackgroundJob::hasWindowCallWaiting() const {
    if (!m_running)
        return false;
    const std::lock_guard lock(m_calls->mutex);
    return bool(m_calls->pending);
}

bool BackgroundJob::waitServicing(int ms) {
    if (!m_running)
        return true;
    return m_calls->waitRunning(m_watcher->future(), ms);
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
