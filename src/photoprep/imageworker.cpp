#include "photoprep/imageworker.h"

#include "photoedit/photorotation.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>

namespace vizaro {

namespace detail {

// The one call the worker is waiting on, handed over to the window's thread. Shared with the
// queued events that announce the call, which may outlive the worker's wait.
struct SyncChannel {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> pending; // the call to run on the window's thread
    bool pendingDone = false;
    bool bodyReturned = false;

    // On the window's thread: runs the call the worker waits on, if any. True when it ran one.
    bool runPending() {
        std::function<void()> call;
        {
            const std::lock_guard lock(mutex);
            if (!pending)
                return false;
            call = std::move(pending);
            pending = nullptr;
        }
        call();
        {
            const std::lock_guard lock(mutex);
            pendingDone = true;
        }
        changed.notify_all();
        return true;
    }
};

} // namespace detail

TThreadTraitementImage::TThreadTraitementImage(const QStringList& files, int direction,
                                               RotationView* view, QObject* window)
    : FFileList(files), FDirection(qint8((direction > 0) - (direction < 0))), m_view(view),
      m_window(window), m_dispatcher(std::make_unique<QObject>()),
      m_channel(std::make_shared<detail::SyncChannel>()),
      m_maximum(int(files.size())) {
    if (!m_window || !m_view)
        return;
    m_view->SetIdle(false);
    const bool shown = m_maximum > 1;
    m_view->showProgress(m_position, m_maximum, shown);
    m_view->showStopButton(shown, m_position < m_maximum - 1);
}

TThreadTraitementImage::~TThreadTraitementImage() {
    while (!waitServicing(1000)) {
    }
}

bool TThreadTraitementImage::waitServicing(int ms) {
    const QDeadlineTimer deadline(ms);
    detail::SyncChannel& channel = *m_channel;
    for (;;) {
        if (!isRunning()) { // never started, or its body has returned
            wait();
            return true;
        }
        channel.runPending();
        std::unique_lock lock(channel.mutex);
        const bool woken = channel.changed.wait_for(
            lock, std::chrono::milliseconds(qMax<qint64>(0, qMin<qint64>(deadline.remainingTime(), 50))),
            [&] { return bool(channel.pending) || channel.bodyReturned; });
        if (channel.bodyReturned) {
            lock.unlock();
            wait();
            return true;
        }
        if (!woken && deadline.hasExpired())
            return false;
    }
}

void TThreadTraitementImage::Synchronize(void (TThreadTraitementImage::*method)()) {
    const std::shared_ptr<detail::SyncChannel> channel = m_channel;
    {
        const std::lock_guard lock(channel->mutex);
        channel->pending = [this, method] { (this->*method)(); };
        channel->pendingDone = false;
    }
    channel->changed.notify_all();
    // The window thread's event loop runs the call; so does a wait for this worker to end,
    // whichever comes first.
    QMetaObject::invokeMethod(m_dispatcher.get(), [channel] { channel->runPending(); },
                              Qt::QueuedConnection);
    std::unique_lock lock(channel->mutex);
    channel->changed.wait(lock, [&] { return channel->pendingDone; });
}

void TThreadTraitementImage::StepProgress() {
    if (!m_window || !m_view)
        return;
    ++m_position;
    const bool shown = m_maximum > 1;
    m_view->showProgress(m_position, m_maximum, shown);
    m_view->showStopButton(shown, m_position < m_maximum);
}

void TThreadTraitementImage::FinishWork() {
    if (!m_window || !m_view)
        return;
    m_view->refreshThumbnails(m_position);
    m_view->SetIdle(true);
}

void TThreadTraitementImage::run() {
    const TurnDirection direction =
        FDirection == 1 ? TurnDirection::Clockwise : TurnDirection::CounterClockwise;
    for (qsizetype i = 0; !Terminated() && i < FFileList.size(); ++i) {
        Synchronize(&TThreadTraitementImage::StepProgress);
        // A photo that cannot be turned is left as it was, silently.
        (void)rotatePhotoFile(FFileList.at(i), direction);
    }
    Synchronize(&TThreadTraitementImage::FinishWork);
    Terminate();
    {
        const std::lock_guard lock(m_channel->mutex);
        m_channel->bodyReturned = true;
    }
    m_channel->changed.notify_all();
}

void StopWorker(ImageWorkerRef& worker) {
    if (!worker)
        return;
    worker->Terminate();
    worker->waitServicing(1000);
    worker.reset(); // waits until the body has returned
}

void startRotation(ImageWorkerRef& worker, const QStringList& files, int direction,
                   RotationView* view, QObject* window) {
    StopWorker(worker);
    try {
        worker = std::make_unique<TThreadTraitementImage>(files, direction, view, window);
        worker->start();
        if (!worker->isRunning() && !worker->isFinished()) {
            StopWorker(worker);
            if (view && window)
                view->SetIdle(true);
        }
    } catch (const std::bad_alloc&) {
        StopWorker(worker);
        if (view && window)
            view->SetIdle(true);
    }
}

} // namespace vizaro
